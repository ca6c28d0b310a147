#include "statistics/C2Window.h"
#include "platform/model/DesignDefaults.h"

namespace {

// One row of the form, in creation order (which is also the tab order). Value rows and result
// sets are control sets: the same name with an index.
struct FormRow
{
    DesignKind kind;
    const char *name;
    qint64 index;
    int left, top, width, height;
    const char *text;  // label text or button caption
};

// Text 12 high, 10 in the value rows.
constexpr double TextSize = 12;
constexpr double ValueSize = 10;

constexpr int XRowTop = 44;
constexpr int YRowTop = 64;
constexpr int XResultTop = 126;
constexpr int YResultTop = 149;

// Columns 0 to 17 keep a 40-pixel grid from 7; from column 18 on they stand one pixel to the
// left, so columns 17 and 18 overlap by a pixel and the last column ends at 1006.
constexpr int valueLeft(int column) { return column < 18 ? 7 + 40 * column : 6 + 40 * column; }

constexpr FormRow xValue(int i) { return {DesignKind::TextField, "EditField1", i, valueLeft(i), XRowTop, 40, 20, ""}; }
constexpr FormRow yValue(int i) { return {DesignKind::TextField, "EditField2", i, valueLeft(i), YRowTop, 40, 20, ""}; }

// A result set: member 0 holds the x result, member 1 the y result.
struct ResultColumn
{
    const char *name;
    int left, width;
};
constexpr ResultColumn resultColumns[] = {
    {"EditField3", 7, 70},   // 総和
    {"EditField4", 81, 70},  // 平均
    {"EditField5", 155, 80}, // 分散
    {"EditField6", 238, 83}, // 標準偏差
};

std::vector<FormRow> formRows()
{
    using K = DesignKind;
    std::vector<FormRow> rows{
        xValue(0),
        {K::TextField, "EditField0", NoIndex, 112, 13, 47, 21, ""},
        {K::Label, "StaticText1", NoIndex, 12, 15, 85, 19, "ベクトルの次数"},
        yValue(0),
        {K::ScrollBar, "ScrollBar1", NoIndex, -1, 274, 1006, 16, ""},
        {K::PushButton, "PushButton0", NoIndex, 386, 190, 44, 20, "実行"},
        {K::Label, "StaticText6", NoIndex, 20, 186, 35, 16, "Sxy"},
        {K::TextField, "EditField7", NoIndex, 8, 210, 64, 21, ""},
        {K::TextField, "EditField8", NoIndex, 230, 229, 79, 21, ""},
        {K::TextField, "EditField9", NoIndex, 329, 229, 83, 21, ""},
        {K::Label, "StaticText7", NoIndex, 192, 199, 56, 21, "回帰直線"},
        {K::Label, "StaticText8", NoIndex, 212, 234, 21, 12, "Y="},
        {K::Label, "StaticText9", NoIndex, 313, 234, 21, 12, "X+"},
        {K::TextField, "EditField10", NoIndex, 86, 210, 64, 21, ""},
        {K::Label, "StaticText10", NoIndex, 92, 186, 56, 16, "相関係数"},
    };
    for (int i = 1; i < 25; ++i) {
        rows.push_back(xValue(i));
        rows.push_back(yValue(i));
    }
    rows.insert(rows.end(), {
        {K::PushButton, "PushButton1", NoIndex, 329, 190, 44, 20, "AC"},
        {K::Label, "StaticText2", NoIndex, 18, 96, 48, 16, "総和"},
        {K::Label, "StaticText3", NoIndex, 97, 96, 48, 16, "平均"},
        {K::Label, "StaticText4", NoIndex, 166, 96, 48, 16, "分散"},
        {K::Label, "StaticText5", NoIndex, 249, 96, 78, 16, "標準偏差"},
    });
    // The y results come before the x results.
    for (int member : {1, 0})
        for (const ResultColumn &column : resultColumns)
            rows.push_back({K::TextField, column.name, member, column.left,
                            member == 0 ? XResultTop : YResultTop, column.width, 21, ""});
    return rows;
}

ControlDesign designOf(const FormRow &row, qint64 position)
{
    PropertyList p{{"Name", row.name},   {"Index", row.index},     {"Left", row.left},
                   {"Top", row.top},     {"Width", row.width},     {"Height", row.height},
                   {"TabIndex", position}};
    const auto add = [&p](std::initializer_list<DesignProperty> more) { p.insert(p.end(), more); };
    switch (row.kind) {
    case DesignKind::ScrollBar:
        // Keeps to the bottom edge and widens with the window.
        add({{"LockTop", false}, {"LockRight", true}, {"LockBottom", true}, {"Maximum", 1006},
             {"LineStep", 10}, {"PageStep", 10}});
        return controlDesign(Order::scrollBar, p);
    case DesignKind::TextField: {
        const bool valueRow = row.index != NoIndex
                              && (QLatin1String(row.name) == QLatin1String("EditField1")
                                  || QLatin1String(row.name) == QLatin1String("EditField2"));
        add({{"TextSize", valueRow ? ValueSize : TextSize}});
        return controlDesign(Order::textField, p);
    }
    case DesignKind::Label: {
        // "Y=" and "X+" are bold. They are built after the fields they reach a few pixels into,
        // so they let those fields show through rather than hide their first digit.
        const bool equationPart = QLatin1String(row.name) == QLatin1String("StaticText8")
                                  || QLatin1String(row.name) == QLatin1String("StaticText9");
        add({{"TextSize", TextSize}, {"Bold", equationPart}, {"Text", row.text},
             {"Transparent", equationPart}});
        return controlDesign(Order::labelB, p);
    }
    default:
        add({{"TextSize", TextSize}, {"Caption", row.text},
             {"Default", QLatin1String(row.name) == QLatin1String("PushButton0")}});
        return controlDesign(Order::pushButtonE, p);
    }
}

WindowDesign makeDesign()
{
    WindowDesign design{
        windowProperties(Order::window, {{"Width", 1019}, {"Height", 290}, {"MaxWidth", 1020},
                                         {"MaxHeight", 320}, {"Title", "Virid-Statistics"},
                                         {"Resizeable", true}, {"MaximizeButton", true},
                                         {"MinimizeButton", true}, {"Placement", 4},
                                         {"HasBackColor", false}, {"BackColor", Rgb(0xFFFFFF)}}),
        {},
    };
    const std::vector<FormRow> rows = formRows();
    for (qsizetype position = 0; position < qsizetype(rows.size()); ++position)
        design.controls.push_back(designOf(rows[position], position));
    return design;
}

} // namespace

// The statistics form: 76 controls, built in the order of formRows().
const WindowDesign C2WindowDesign = makeDesign();
