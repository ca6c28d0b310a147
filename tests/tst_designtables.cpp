// Every design decodes to the records kept in data/designs.txt, entry by entry and in order: the
// tables may be written more briefly, but what each window and control is given stays the same.
// After a deliberate change to a design, VEDE_WRITE_DESIGNS=<file> writes the new listing there.

#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SaveDrawing.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/FindWindow.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "platform/model/DesignRecord.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "synth/RAVIR.h"

#include <QFile>
#include <QtTest>

namespace {

const struct
{
    const char *name;
    const WindowDesign *design;
} designs[] = {
    {"frmAppleDesign", &frmAppleDesign},     {"CalcWindowDesign", &CalcWindowDesign},
    {"ExWindowDesign", &ExWindowDesign},     {"PowerWindowDesign", &PowerWindowDesign},
    {"CatWindowDesign", &CatWindowDesign},   {"Clock1Design", &Clock1Design},
    {"DwindowDesign", &DwindowDesign},       {"GWindowDesign", &GWindowDesign},
    {"PWindowDesign", &PWindowDesign},       {"URLWindowDesign", &URLWindowDesign},
    {"DrawWindowDesign", &DrawWindowDesign}, {"SaveDrawingDesign", &SaveDrawingDesign},
    {"SizeWindowDesign", &SizeWindowDesign}, {"ToolWindowDesign", &ToolWindowDesign},
    {"FindWindowDesign", &FindWindowDesign}, {"SaveChangesDesign", &SaveChangesDesign},
    {"TextWindowDesign", &TextWindowDesign}, {"C2WindowDesign", &C2WindowDesign},
    {"GraphWinDesign", &GraphWinDesign},     {"RAVIRDesign", &RAVIRDesign},
};

const char *const typeNames[] = {"Boolean", "Integer", "Single", "Double", "TextUnit", "Colour", "String"};

QString quoted(QString text)
{
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    text.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
    return u'"' + text + u'"';
}

QString valueText(const DesignValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<V, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<V, float>)
                return QString::number(double(v), 'g', 9);
            else if constexpr (std::is_same_v<V, double>)
                return QString::number(v, 'g', 17);
            else if constexpr (std::is_same_v<V, TextUnitCode>)
                return QString::number(v.code);
            else if constexpr (std::is_same_v<V, DesignColour>)
                return QStringLiteral("%1%2%3/%4")
                    .arg(v.red, 2, 16, QChar(u'0'))
                    .arg(v.green, 2, 16, QChar(u'0'))
                    .arg(v.blue, 2, 16, QChar(u'0'))
                    .arg(v.alpha, 2, 16, QChar(u'0'));
            else
                return quoted(v);
        },
        value);
}

void listRecord(QStringList &lines, DesignKind kind, const QByteArray &record)
{
    for (const DesignEntry &entry : decodeRecord(kind, record))
        lines << QStringLiteral("    %1 %2 = %3")
                     .arg(entry.name, QLatin1String(typeNames[int(entry.type)]), valueText(entry.value));
}

// One line per window, control and entry, in the order the records hold them.
QStringList listing()
{
    QStringList lines;
    for (const auto &[name, design] : designs) {
        lines << QStringLiteral("%1 (%2)").arg(QLatin1String(name), designKindName(DesignKind::Window));
        listRecord(lines, DesignKind::Window, design->record());
        for (const ControlDesign &control : design->controls) {
            lines << QStringLiteral("  %1 (%2) %3")
                         .arg(control.controlName(), designKindName(control.kind))
                         .arg(control.controlIndex());
            listRecord(lines, control.kind, control.record());
        }
    }
    return lines;
}

} // namespace

class TestDesignTables : public QObject
{
    Q_OBJECT

private slots:
    void recordsAreUnchanged();
};

void TestDesignTables::recordsAreUnchanged()
{
    const QStringList actual = listing();
    if (const QByteArray out = qgetenv("VEDE_WRITE_DESIGNS"); !out.isEmpty()) {
        QFile file(QString::fromLocal8Bit(out));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.join(u'\n').toUtf8() + '\n');
    }

    const QString path = QFINDTESTDATA("data/designs.txt");
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);

    // The first difference, with the window and control it belongs to.
    QString owner;
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (!expected[i].startsWith(QLatin1String("    ")))
            owner = expected[i];
        QVERIFY2(actual[i] == expected[i],
                 qPrintable(QStringLiteral("line %1 under \"%2\": got \"%3\", kept \"%4\"")
                                .arg(i + 1)
                                .arg(owner, actual[i], expected[i])));
    }
    QCOMPARE(actual.size(), expected.size());
}

QTEST_GUILESS_MAIN(TestDesignTables)
#include "tst_designtables.moc"
