/*
 * Table-driven tests of Gesture, where each row is written as text. A row gives a starting
 * GestureState, a run of press, drag, release and move events, the GestureStep expected after each
 * event, and the end state. parseState turns the start text into a state, and run feeds the events
 * through one Gesture with a 300 by 300 canvas. stepText and stateText turn the results back into
 * text for comparison. A second table checks setTool on its own against the same state text.
 */
#include "drawing/model/Gesture.h"

#include <QtTest>

namespace {

// Press, drag and release hold their points to this size, and the "reshow 0,0 300,300" every
// release expects is this whole canvas.
const QSize Canvas(300, 300);

// Both tables are indexed by the enum's int value (ToolNames by DrawingTool in stateText and
// parseState, ShapeNames by a mark's shape), so their order must follow the enums.
const char *const ToolNames[] = {"None", "Pen", "Rectangle", "Line", "Circle", "FillRectangle", "FillCircle"};
const char *const ShapeNames[] = {"None", "Line", "Rectangle", "FilledRectangle", "Oval", "FilledOval"};

// Prints "x1,y1 x2,y2", the form parseState and parsePoint read back one pair at a time.
QString pointsText(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    return QStringLiteral("%1,%2 %3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
}

QString spanText(const Span &s) { return pointsText(s.x1, s.y1, s.x2, s.y2); }

QString markText(const Mark &mark)
{
    // Gives the shape's name and then its span, e.g. "Oval 10,10 30,40".
    return QStringLiteral("%1 %2").arg(QLatin1String(ShapeNames[int(mark.shape)]), spanText(mark.span));
}

// "undo; draw Line 1,2 3,4; reshow 0,0 300,300; band Oval 1,2 3,4" in the order the window
// carries them out; "-" for a step that asks nothing.
QString stepText(const GestureStep &step)
{
    QStringList parts;
    if (step.takeUndoCopy)
        parts << QStringLiteral("undo");
    if (step.drawn)
        parts << QStringLiteral("draw ") + markText(step.drawn);
    if (step.reshow)
        parts << QStringLiteral("reshow ") + spanText(*step.reshow);
    if (step.band)
        parts << QStringLiteral("band ") + markText(step.band);
    // An empty step prints as "-", so a row can expect "nothing happened" as one list entry.
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral("; "));
}

// "Pen down point 1,2 3,4": the tool, the pen, whether it holds a point, anchor and current point.
QString stateText(const GestureState &s)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(ToolNames[int(s.tool)]), QLatin1String(s.penDown ? "down" : "up"),
             QLatin1String(s.penHasPoint ? "point" : "nopoint"), pointsText(s.x1, s.y1, s.x2, s.y2));
}

// A missing coordinate reads as 0, because QStringList::value gives a default QString and toInt
// then returns 0.
QPoint parsePoint(const QString &text)
{
    const QStringList xy = text.split(u',');
    return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
}

GestureState parseState(const QString &text)
{
    // The fields are the tool, "down" or "up", "point" or "nopoint", the anchor point and the
    // current point, separated by single spaces.
    const QStringList f = text.split(u' ');
    GestureState s;
    // An unknown tool name leaves the tool as GestureState's default; the round-trip check in
    // events() then fails for that row.
    for (int t = 0; t < int(std::size(ToolNames)); ++t)
        if (f.value(0) == QLatin1String(ToolNames[t]))
            s.tool = DrawingTool(t);
    // Any word other than "down" reads as up, and any word other than "point" reads as no point.
    s.penDown = f.value(1) == u"down";
    s.penHasPoint = f.value(2) == u"point";
    const QPoint a = parsePoint(f.value(3));
    const QPoint b = parsePoint(f.value(4));
    s.x1 = a.x();
    s.y1 = a.y();
    s.x2 = b.x();
    s.y2 = b.y();
    return s;
}

// Runs "press 10,10; drag 30,30; release 30,30; move 5,5" and gives each event's step.
QStringList run(Gesture &gesture, const QString &events)
{
    QStringList steps;
    // Events are split on "; " exactly, the same separator the expected steps use.
    for (const QString &event : events.split(QStringLiteral("; "))) {
        const QStringList f = event.split(u' ');
        const QPoint p = parsePoint(f.value(1));
        GestureStep step;
        // split always returns at least one part, so f[0] exists; an empty or misspelt event ends
        // the run with qFatal.
        if (f[0] == u"press")
            step = gesture.press(p.x(), p.y(), Canvas);
        else if (f[0] == u"drag")
            step = gesture.drag(p.x(), p.y(), Canvas);
        else if (f[0] == u"release")
            step = gesture.release(p.x(), p.y(), Canvas);
        else if (f[0] == u"move")
            step = gesture.move(p.x(), p.y());
        else
            qFatal("unknown event %s", qPrintable(event));
        // Every event adds one entry, "-" included, so the result lines up with the events one to
        // one.
        steps << stepText(step);
    }
    return steps;
}

} // namespace

class TestGesture : public QObject
{
    Q_OBJECT

private slots:
    void events_data();
    void events();
    void choosingATool_data();
    void choosingATool();
};

void TestGesture::events_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("end");

    // A press: the undo copy only when it can change the drawing; the point held to the canvas.
    QTest::newRow("press, no tool: no undo copy")
        << "None up nopoint 0,0 0,0" << "press 10,20" << QStringList{"-"} << "None down nopoint 10,20 10,20";
    // A press with a shape tool flips penDown, here from down to up, even though shapes draw from
    // the anchor alone.
    QTest::newRow("press, shape tool toggles the pen too")
        << "Circle down nopoint 0,0 0,0" << "press 10,20" << QStringList{"undo"} << "Circle up nopoint 10,20 10,20";
    // Each coordinate is held to 0..300: x 0 becomes 0 and y 301 becomes 300.
    QTest::newRow("press held to the canvas: below 1 is 0, the side itself at or past it")
        << "Rectangle up nopoint 0,0 0,0" << "press 0,301" << QStringList{"undo"}
        << "Rectangle down nopoint 0,300 0,300";
    QTest::newRow("press inside kept") << "Line up nopoint 0,0 0,0" << "press 1,299" << QStringList{"undo"}
                                       << "Line down nopoint 1,299 1,299";
    // Both coordinates are held: x -5 becomes 0 and y 400 becomes 300.
    QTest::newRow("press far outside") << "Line up nopoint 0,0 0,0" << "press -5,400" << QStringList{"undo"}
                                       << "Line down nopoint 0,300 0,300";
    // The undo copy is taken only when the press puts the pen down; the next row lifts the pen and
    // takes none.
    QTest::newRow("pen-down press takes the undo copy")
        << "Pen up point 5,5 9,9" << "press 20,20" << QStringList{"undo"} << "Pen down point 20,20 20,20";
    QTest::newRow("pen-lifting press keeps the undo copy")
        << "Pen down point 5,5 9,9" << "press 20,20" << QStringList{"-"} << "Pen up point 20,20 20,20";

    // A drag: the last band's box shows the drawing again, the new band goes on the canvas.
    QTest::newRow("rectangle band") << "Rectangle down nopoint 10,10 20,20" << "drag 30,40"
                                    << QStringList{"reshow 10,10 20,20; band Rectangle 10,10 30,40"}
                                    << "Rectangle down nopoint 10,10 30,40";
    // Filled tools show an outline band (Rectangle, Oval), and only the release draws the filled
    // shape.
    QTest::newRow("filled rectangle band is an outline")
        << "FillRectangle down nopoint 10,10 20,20" << "drag 30,40"
        << QStringList{"reshow 10,10 20,20; band Rectangle 10,10 30,40"} << "FillRectangle down nopoint 10,10 30,40";
    QTest::newRow("line band") << "Line down nopoint 10,10 20,20" << "drag 30,40"
                               << QStringList{"reshow 10,10 20,20; band Line 10,10 30,40"}
                               << "Line down nopoint 10,10 30,40";
    QTest::newRow("circle band") << "Circle down nopoint 10,10 20,20" << "drag 30,40"
                                 << QStringList{"reshow 10,10 20,20; band Oval 10,10 30,40"}
                                 << "Circle down nopoint 10,10 30,40";
    QTest::newRow("filled circle band is an outline")
        << "FillCircle down nopoint 10,10 20,20" << "drag 30,40"
        << QStringList{"reshow 10,10 20,20; band Oval 10,10 30,40"} << "FillCircle down nopoint 10,10 30,40";
    // The band is not turned into a normalized box, so x2 and y2 may be below x1 and y1.
    QTest::newRow("band up-left keeps its signs") << "Rectangle down nopoint 50,40 50,40" << "drag 10,10"
                                                  << QStringList{"reshow 50,40 50,40; band Rectangle 50,40 10,10"}
                                                  << "Rectangle down nopoint 50,40 10,10";
    QTest::newRow("drag held to the canvas") << "Line down nopoint 10,10 20,20" << "drag 400,-3"
                                             << QStringList{"reshow 10,10 20,20; band Line 10,10 300,0"}
                                             << "Line down nopoint 10,10 300,0";
    // A pen drag only moves x2,y2; segments come from move events, not drags.
    QTest::newRow("pen drag: nothing drawn, the point follows")
        << "Pen down point 10,10 10,10" << "drag 30,40" << QStringList{"-"} << "Pen down point 10,10 30,40";
    QTest::newRow("no tool drag") << "None down nopoint 10,10 10,10" << "drag 30,40" << QStringList{"-"}
                                  << "None down nopoint 10,10 30,40";

    // A release: shapes to the release point as delivered, the line to the last drag point;
    // the whole canvas shows the drawing again whatever the tool.
    const QString all = "reshow 0,0 300,300";
    // The shape uses the release point as delivered, here 320,-5, while the state's points stay at
    // the last drag point 30,30.
    QTest::newRow("rectangle to the release point, unclamped")
        << "Rectangle down nopoint 10,10 30,30" << "release 320,-5"
        << QStringList{"draw Rectangle 10,10 320,-5; " + all} << "Rectangle down nopoint 10,10 30,30";
    QTest::newRow("filled rectangle") << "FillRectangle up nopoint 10,10 30,30" << "release 50,40"
                                      << QStringList{"draw FilledRectangle 10,10 50,40; " + all}
                                      << "FillRectangle up nopoint 10,10 30,30";
    QTest::newRow("circle") << "Circle down nopoint 10,10 30,30" << "release 50,40"
                            << QStringList{"draw Oval 10,10 50,40; " + all} << "Circle down nopoint 10,10 30,30";
    QTest::newRow("filled circle") << "FillCircle down nopoint 10,10 30,30" << "release 50,40"
                                   << QStringList{"draw FilledOval 10,10 50,40; " + all}
                                   << "FillCircle down nopoint 10,10 30,30";
    // A Line release ignores its own point and draws to the stored 30,30.
    QTest::newRow("line to the last drag point") << "Line down nopoint 10,10 30,30" << "release 90,90"
                                                 << QStringList{"draw Line 10,10 30,30; " + all}
                                                 << "Line down nopoint 10,10 30,30";
    QTest::newRow("pen going down: one segment") << "Pen down point 10,10 30,30" << "release 90,90"
                                                 << QStringList{"draw Line 10,10 30,30; " + all}
                                                 << "Pen down point 10,10 30,30";
    // A lifted pen draws nothing, but the canvas is still shown again.
    QTest::newRow("pen lifted: nothing") << "Pen up point 10,10 30,30" << "release 90,90" << QStringList{all}
                                         << "Pen up point 10,10 30,30";
    QTest::newRow("no tool: the canvas only") << "None down nopoint 10,10 30,30" << "release 90,90"
                                              << QStringList{all} << "None down nopoint 10,10 30,30";

    // A move with the button up: only the pen; one row for each of its four states.
    QTest::newRow("move, shape tool: nothing") << "Rectangle up point 1,1 5,5" << "move 7,8" << QStringList{"-"}
                                               << "Rectangle up point 1,1 5,5";
    // Without a point, both anchor and current become 7,8; when tracking, the old current 5,5
    // becomes the anchor.
    QTest::newRow("pen up, no point: takes one") << "Pen up nopoint 1,1 5,5" << "move 7,8" << QStringList{"-"}
                                                 << "Pen up point 7,8 7,8";
    QTest::newRow("pen up, tracking") << "Pen up point 1,1 5,5" << "move 7,8" << QStringList{"-"}
                                      << "Pen up point 5,5 7,8";
    // The first move of a pen-down stroke takes the undo copy and draws a zero-length segment at
    // the point.
    QTest::newRow("pen down, no point: a stroke starts with its own undo copy")
        << "Pen down nopoint 1,1 5,5" << "move 7,8" << QStringList{"undo; draw Line 7,8 7,8; reshow 7,8 7,8"}
        << "Pen down point 7,8 7,8";
    QTest::newRow("pen down: a segment") << "Pen down point 1,1 5,5" << "move 7,8"
                                         << QStringList{"draw Line 5,5 7,8; reshow 5,5 7,8"} << "Pen down point 5,5 7,8";
    QTest::newRow("pen move unclamped") << "Pen down point 1,1 5,5" << "move -10,400"
                                        << QStringList{"draw Line 5,5 -10,400; reshow 5,5 -10,400"}
                                        << "Pen down point 5,5 -10,400";

    // Whole gestures.
    QTest::newRow("rectangle: press, drags, release")
        << "Rectangle up nopoint 0,0 0,0" << "press 10,10; drag 30,30; drag 50,40; release 50,40"
        << QStringList{"undo", "reshow 10,10 10,10; band Rectangle 10,10 30,30",
                       "reshow 10,10 30,30; band Rectangle 10,10 50,40", "draw Rectangle 10,10 50,40; " + all}
        << "Rectangle down nopoint 10,10 50,40";
    // Trace: the move takes 10,10; the press puts the pen down with undo; the release draws the
    // dot 10,10; two moves draw segments; the press at 40,30 lifts the pen with no undo; the last
    // move only tracks, ending at anchor 40,30 and current 80,80.
    QTest::newRow("pen: click down, draw by moving, click up")
        << "Pen up nopoint 0,0 0,0"
        << "move 10,10; press 10,10; release 10,10; move 40,10; move 40,30; press 40,30; release 40,30; move 80,80"
        << QStringList{"-",
                       "undo",
                       "draw Line 10,10 10,10; " + all,
                       "draw Line 10,10 40,10; reshow 10,10 40,10",
                       "draw Line 40,10 40,30; reshow 40,10 40,30",
                       "-",
                       all,
                       "-"}
        << "Pen up point 40,30 80,80";
    // The press puts the pen down and sets both points but no held point, so the first move starts
    // a new stroke with its own undo copy at 20,20.
    QTest::newRow("pen down before any move: the stroke starts at the first move")
        << "Pen up nopoint 0,0 0,0" << "press 10,10; release 10,10; move 20,20; move 25,20"
        << QStringList{"undo", "draw Line 10,10 10,10; " + all, "undo; draw Line 20,20 20,20; reshow 20,20 20,20",
                       "draw Line 20,20 25,20; reshow 20,20 25,20"}
        << "Pen down point 20,20 25,20";
    // The drags draw nothing; the release draws one segment from the press point to the last drag
    // point 90,90, not to the release's 95,95.
    QTest::newRow("pen: press, drag, release draws one straight segment")
        << "Pen up point 5,5 5,5" << "press 10,10; drag 60,10; drag 90,90; release 95,95"
        << QStringList{"undo", "-", "-", "draw Line 10,10 90,90; " + all} << "Pen down point 10,10 90,90";
}

void TestGesture::events()
{
    QFETCH(QString, start);
    QFETCH(QString, events);
    QFETCH(QStringList, steps);
    QFETCH(QString, end);
    // Checks that the start text parses and prints back unchanged, so a typo in a row fails here
    // rather than as a wrong step.
    QCOMPARE(stateText(parseState(start)), start);   // the row reads as it parses
    // Gesture works on a copy of the parsed state, and its state() is compared as text at the end.
    Gesture gesture(parseState(start));
    QCOMPARE(run(gesture, events), steps);
    QCOMPARE(stateText(gesture.state()), end);
}

void TestGesture::choosingATool_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("end");

    // Only the pen lifts the pen and forgets its point, also when it already is the tool.
    QTest::newRow("pen") << "Rectangle down point 1,2 3,4" << int(DrawingTool::Pen) << "Pen up nopoint 1,2 3,4";
    QTest::newRow("pen again") << "Pen down point 1,2 3,4" << int(DrawingTool::Pen) << "Pen up nopoint 1,2 3,4";
    // Switching from the pen to another tool keeps the pen down and its point, as the rows after
    // show for other tools.
    QTest::newRow("line") << "Pen down point 1,2 3,4" << int(DrawingTool::Line) << "Line down point 1,2 3,4";
    // The other tools keep a pen held down, and its point, whatever the tool before.
    QTest::newRow("rectangle again") << "Rectangle down point 1,2 3,4" << int(DrawingTool::Rectangle)
                                     << "Rectangle down point 1,2 3,4";
    QTest::newRow("circle") << "Rectangle down point 1,2 3,4" << int(DrawingTool::Circle)
                            << "Circle down point 1,2 3,4";
    QTest::newRow("line after a shape") << "Rectangle down point 1,2 3,4" << int(DrawingTool::Line)
                                        << "Line down point 1,2 3,4";
    QTest::newRow("filled rectangle") << "Rectangle down point 1,2 3,4" << int(DrawingTool::FillRectangle)
                                      << "FillRectangle down point 1,2 3,4";
    QTest::newRow("no tool") << "Rectangle down point 1,2 3,4" << int(DrawingTool::None)
                             << "None down point 1,2 3,4";
    QTest::newRow("filled circle") << "None down point 1,2 3,4" << int(DrawingTool::FillCircle)
                                   << "FillCircle down point 1,2 3,4";
}

void TestGesture::choosingATool()
{
    QFETCH(QString, start);
    QFETCH(int, tool);
    QFETCH(QString, end);
    Gesture gesture(parseState(start));
    // Only setTool is called, so the end state shows what choosing a tool alone changes.
    gesture.setTool(DrawingTool(tool));
    QCOMPARE(stateText(gesture.state()), end);
}

// The tests run without a GUI application; Gesture is given only coordinates and a QSize.
QTEST_GUILESS_MAIN(TestGesture)
#include "tst_gesture.moc"
