// Loaded into a real running program with LD_PRELOAD, so a test can drive it as a user would
// without the program carrying any test door of its own. Commands come one a line on standard
// input; every answer is a line on standard output starting with "driver ".
//   type TEXT          types into the first document's text
//   trigger LABEL      chooses the menu item with that label
//   click CAPTION      clicks the button with that caption in the front dialog, else anywhere,
//                      once it shows
//   text               answers "driver text " and the first document's text, escaped
//   focus              answers "driver focus WINDOW|CLASS": the active window's title (its class
//                      when it has none) and the class of the widget with the keyboard focus,
//                      each empty when there is none
//   rest               stops watching until the next command, so the program can be measured at
//                      rest: the watch wakes it every 20 ms
//   clickat X Y        clicks the widget at X, Y of the active window's content, as the mouse
//                      does; answers "driver clickat CLASS", the class of the widget clicked
//   keys TEXT          types TEXT into the widget with the keyboard focus (a text field is
//                      emptied first)
//   raise TITLE        brings the shown window with that title to the front, active
//   box                answers "driver box " and the front message box's text as it shows,
//                      escaped
//   documents          answers "driver documents " and, for each shown document window, its
//                      title as shown, "=" and its text, escaped, separated by "|"
// Unasked, it says "driver ready" once a document is up, "driver modal TITLE|CAPTIONS" when a
// modal window comes up and "driver modal-gone" when it goes, and "driver woken" each time one of
// the program's own socket notifiers (the quit signals' pipe) has woken it, once what the program
// queued on that wake-up has run and any modal window it brought up has been said.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "support/ShownText.h"

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("driver %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QList<QWidget *> shownWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows << widget;
    return windows;
}

// A document window: a text with the menu bar above it (the cat's fields have no bar).
QPlainTextEdit *firstDocument()
{
    for (QWidget *window : shownWindows())
        if (auto *edit = window->findChild<QPlainTextEdit *>();
            edit && edit->isVisible() && window->findChild<QMenuBar *>())
            return edit;
    return nullptr;
}

QAbstractButton *buttonIn(QWidget *window, const QString &caption)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == caption)
            return button;
    return nullptr;
}

QString escaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Waits for the button to show, as a user would, then clicks it from the loop: the click may
// start a modal loop of its own.
void click(const QString &caption, QDeadlineTimer deadline)
{
    QList<QWidget *> places = shownWindows();
    if (QWidget *modal = QApplication::activeModalWidget())
        places.prepend(modal);
    for (QWidget *window : places)
        if (QAbstractButton *button = buttonIn(window, caption)) {
            say(QStringLiteral("clicked"));
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            return;
        }
    if (deadline.hasExpired())
        return say(QStringLiteral("error no button ") + caption);
    QTimer::singleShot(20, qApp, [caption, deadline] { click(caption, deadline); });
}

QTimer *watcher = nullptr;
QSocketNotifier *input = nullptr;

void watch();

// The program's notifiers are the application's own children; each is taken once, when the
// watch first sees it.
void reportWakeUps()
{
    static const char taken[] = "driverReportsWakeUps";
    for (QSocketNotifier *notifier : qApp->findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly)) {
        if (notifier == input || notifier->property(taken).toBool())
            continue;
        notifier->setProperty(taken, true);
        // After the program's own handler, and queued as it queues its work: said after that work.
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
            QTimer::singleShot(0, qApp, [] {
                watch();
                say(QStringLiteral("woken"));
            });
        });
    }
}

void run(const QString &line)
{
    watcher->start();
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("type")) {
        QPlainTextEdit *edit = firstDocument();
        if (!edit)
            return say(QStringLiteral("error no document"));
        edit->window()->activateWindow();
        edit->setFocus();
        QTest::keyClicks(edit, argument);
        return say(QStringLiteral("typed"));
    }
    if (command == QLatin1String("trigger")) {
        // The commands go to the front window, as a click in its menu bar makes it.
        QList<QAction *> actions;
        QPlainTextEdit *document = firstDocument();
        if (!document)
            return say(QStringLiteral("error no document"));
        document->window()->activateWindow();
        QApplication::setActiveWindow(document->window());
        for (QMenuBar *bar : document->window()->findChildren<QMenuBar *>())
            actions += bar->actions();
        // The menus are walked through their actions: they are not the window's children.
        while (!actions.isEmpty()) {
            QAction *action = actions.takeFirst();
            if (action->menu()) {
                // The enabling pass runs as a menu opens.
                emit action->menu()->aboutToShow();
                actions += action->menu()->actions();
            } else if (action->text() == argument && action->isEnabled()) {
                say(QStringLiteral("triggered"));
                action->trigger();
                return;
            }
        }
        return say(QStringLiteral("error no item ") + argument);
    }
    if (command == QLatin1String("click"))
        return click(argument, QDeadlineTimer(120'000));   // only a hang waits this long
    if (command == QLatin1String("text")) {
        QPlainTextEdit *edit = firstDocument();
        return say(QStringLiteral("text ") + (edit ? escaped(edit->toPlainText()) : QString()));
    }
    if (command == QLatin1String("focus")) {
        QWidget *active = QApplication::activeWindow();
        QWidget *focused = QApplication::focusWidget();
        const auto className = [](QWidget *widget) { return QString::fromLatin1(widget->metaObject()->className()); };
        QString window;
        if (active)
            window = active->windowTitle().isEmpty() ? className(active) : active->windowTitle();
        return say(QStringLiteral("focus %1|%2").arg(window, focused ? className(focused) : QString()));
    }
    if (command == QLatin1String("clickat")) {
        QWidget *active = QApplication::activeWindow();
        const QPoint at(argument.section(QLatin1Char(' '), 0, 0).toInt(), argument.section(QLatin1Char(' '), 1, 1).toInt());
        QWidget *target = active ? active->childAt(at) : nullptr;
        if (!target)
            return say(QStringLiteral("error nothing at ") + argument);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(active, at));
        return say(QStringLiteral("clickat ") + QString::fromLatin1(target->metaObject()->className()));
    }
    if (command == QLatin1String("keys")) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return say(QStringLiteral("error no focus"));
        if (auto *field = qobject_cast<QLineEdit *>(focused))
            field->clear();
        QTest::keyClicks(focused, argument);
        return say(QStringLiteral("keyed"));
    }
    if (command == QLatin1String("raise")) {
        for (QWidget *window : shownWindows())
            if (window->windowTitle() == argument) {
                window->raise();
                window->activateWindow();
                return say(QStringLiteral("raised"));
            }
        return say(QStringLiteral("error no window ") + argument);
    }
    if (command == QLatin1String("box")) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return say(QStringLiteral("error no box"));
        return say(QStringLiteral("box ") + escaped(shownText(*box)));
    }
    if (command == QLatin1String("documents")) {
        QStringList documents;
        for (QWidget *window : shownWindows())
            if (auto *edit = window->findChild<QPlainTextEdit *>(); edit && window->findChild<QMenuBar *>())
                documents << window->windowHandle()->title() + QLatin1Char('=') + escaped(edit->toPlainText());
        return say(QStringLiteral("documents ") + documents.join(QLatin1Char('|')));
    }
    if (command == QLatin1String("rest")) {
        watcher->stop();
        return say(QStringLiteral("resting"));
    }
    say(QStringLiteral("error unknown ") + command);
}

void watch()
{
    static bool ready = false;
    static bool modalShown = false;
    static QPointer<QWidget> shownModal;
    reportWakeUps();
    if (!ready && firstDocument()) {
        ready = true;
        say(QStringLiteral("ready"));
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        if (modalShown && modal == shownModal)
            return;
        modalShown = true;
        shownModal = modal;
        QStringList captions;
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>())
            if (button->isVisible())
                captions << button->text();
        say(QStringLiteral("modal %1|%2").arg(modal->windowTitle(), captions.join(QLatin1Char(','))));
    } else if (modalShown) {
        modalShown = false;
        shownModal = nullptr;
        say(QStringLiteral("modal-gone"));
    }
}

void start()
{
    // The program's own children (scripts, tools) run without the driver.
    qunsetenv("LD_PRELOAD");
    // From the loop: the application object is not whole yet while it calls this.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        static QByteArray pending;
        QObject::connect(input, &QSocketNotifier::activated, qApp, [] {
            char bytes[4096];
            const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0) {
                input->setEnabled(false);
                return;
            }
            pending.append(bytes, got);
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end));
                pending.remove(0, end + 1);
                run(line);
            }
        });
        watcher = new QTimer(qApp);
        QObject::connect(watcher, &QTimer::timeout, qApp, watch);
        watcher->start(20);
    }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
