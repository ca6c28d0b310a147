/*
 * Tests the about box frmApple against faked services. It checks the box's layout, colours and
 * texts, the speech it makes when built and on clicks of the rights line, and what Return, the
 * Close button and typing do. Each test installs a fresh ScopedFakes. cleanup closes the box,
 * flushes deferred deletes and only then drops the fakes, so the box is gone before the previous
 * services return.
 */
#include "app/frmApple.h"
#include "platform/FontMap.h"
#include "support/Fakes.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void opensWithItsDesign();
    void speaksTheProductNameOncePerBuild();
    void rightsLineSpeaksTheCreditOnEachClick();
    void returnCloses();
    void closeButtonClosesAndNextOpeningBuildsAgain();
    void typingOnTheProductLabelDoesNothing();
    void paintsItsTextsOnBlack();

private:
    // Created in each test rather than once per case, so each test's spoken list starts empty.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestAbout::initTestCase()
{
    // Font substitutions are installed once, before any window is built.
    FontMap::installSubstitutions();
    // Without this, closing the last window would quit the application while the tests still run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestAbout::cleanup()
{
    // The box is closed and deleted first, so it is gone before the fakes are reset.
    frmApple::closeIfOpen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fakes.reset();
}

void TestAbout::opensWithItsDesign()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple &about = frmApple::instance();
    QVERIFY(about.isVisible());
    QCOMPARE(about.Width(), 293);
    QCOMPARE(about.Height(), 187);
    QCOMPARE(about.Title(), QString("名称未設定"));
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about.BackColor(), QColor(Qt::black));
    QCOMPARE(about.StaticText1().Text(), QString("Virid-TEXT VEDE\r\r"));
    QCOMPARE(about.StaticText1().TextColor(), QColor(0xC1, 0xAB, 0x5E));
    QVERIFY(about.StaticText1().Bold() && about.StaticText1().Italic());
    QCOMPARE(about.StaticText1().TextSize(), 24.0);
    QCOMPARE(about.StaticText2().Text(), QString("version 7.0"));
    QCOMPARE(about.StaticText2().TextColor(), QColor(0xFF, 0xE4, 0x76));
    QCOMPARE(about.PushButton1().Caption(), QString("Close"));
    QVERIFY(about.PushButton1().Default());
    QCOMPARE(QRect(about.PushButton1().widget()->geometry()), QRect(210, 148, 70, 20));
    // The rights line names no real product, maker or person: only the program itself.
    QVERIFY(about.StaticText3().Text().contains("Virid-TEXT VEDE"));
}

void TestAbout::speaksTheProductNameOncePerBuild()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple::instance().Show();
    // Building the box speaks the product name once, in the default voice.
    QCOMPARE(fakes->speech->spoken.size(), 1);
    QCOMPARE(fakes->speech->spoken[0].text, QString("Virid-TEXT VEDE"));
    QCOMPARE(fakes->speech->spoken[0].voice, Voice::Default);
    // Naming it again while it is open speaks nothing and builds nothing.
    frmApple *first = &frmApple::instance();
    frmApple::instance().Show();
    QCOMPARE(&frmApple::instance(), first);
    QCOMPARE(fakes->speech->spoken.size(), 1);
}

void TestAbout::rightsLineSpeaksTheCreditOnEachClick()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple &about = frmApple::instance();
    QWidget *rights = about.StaticText3().widget();
    // Each click speaks once more: building made entry 0, and the two clicks made entries 1 and 2.
    QTest::mouseClick(rights, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseClick(rights, Qt::LeftButton, {}, QPoint(20, 30));
    QCOMPARE(fakes->speech->spoken.size(), 3);
    QCOMPARE(fakes->speech->spoken[1].text, frmApple::creditSentence());
    QCOMPARE(fakes->speech->spoken[2].text, frmApple::creditSentence());
    QVERIFY(about.isOpen());
}

void TestAbout::returnCloses()
{
    fakes = std::make_unique<ScopedFakes>();
    // QPointer becomes null if the box is deleted. After Return the box is closed and hidden but
    // not yet deleted, because deletion waits for DeferredDelete.
    QPointer<frmApple> about = &frmApple::instance();
    QTest::keyClick(about.data(), Qt::Key_Return);
    QVERIFY(!frmApple::findOpen());
    QVERIFY(about && !about->isVisible());
}

void TestAbout::closeButtonClosesAndNextOpeningBuildsAgain()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple &about = frmApple::instance();
    QTest::mouseClick(about.PushButton1().widget(), Qt::LeftButton);
    QVERIFY(!frmApple::findOpen());
    // Deleting the closed box first makes the next Show build a new one, which speaks again: two
    // entries in total.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmApple::instance().Show();
    QCOMPARE(fakes->speech->spoken.size(), 2);
}

void TestAbout::typingOnTheProductLabelDoesNothing()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple &about = frmApple::instance();
    QWidget *product = about.StaticText1().widget();
    // Keys sent to the product label change neither its text nor the speech count.
    QTest::keyClicks(product, "abc");
    QCOMPARE(about.StaticText1().Text(), QString("Virid-TEXT VEDE\r\r"));
    QVERIFY(about.isOpen());
    QCOMPARE(fakes->speech->spoken.size(), 1);
}

void TestAbout::paintsItsTextsOnBlack()
{
    fakes = std::make_unique<ScopedFakes>();
    frmApple &about = frmApple::instance();
    // grab() renders the box into a pixmap of its own size, 293 by 187.
    const QImage shot = about.grab().toImage();
    QCOMPARE(shot.size(), QSize(293, 187));
    QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black));
    // Somewhere in the product line's place its colour shows.
    bool productColour = false;
    bool versionColour = false;
    // The product line's region is rows 44 to 97 and columns 28 to 272; one exact colour match
    // anywhere in it is enough.
    for (int y = 44; y < 98; ++y)
        for (int x = 28; x < 273; ++x)
            if (shot.pixelColor(x, y) == QColor(0xC1, 0xAB, 0x5E))
                productColour = true;
    // The version line is 12 pixels high in a thin script face: its strokes are smoothed on the
    // black, so its colour shows at three quarters of its brightness or more.
    for (int y = 98; y < 117; ++y) {
        for (int x = 117; x < 240; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Accepts colours in the hue of 0xFFE476 scaled by their red. Example: red 0xC0
            // expects green near 0xAB and blue near 0x58, each within 12.
            if (c.red() >= 0xC0 && qAbs(c.green() - c.red() * 0xE4 / 0xFF) <= 12
                && qAbs(c.blue() - c.red() * 0x76 / 0xFF) <= 12)
                versionColour = true;
        }
    }
    QVERIFY(productColour);
    QVERIFY(versionColour);
}

// QTEST_MAIN builds the application object and runs the private slots in declaration order.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
