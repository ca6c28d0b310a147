/*
 * Holds, as constexpr data only, the order in which properties are laid down for each design kind.
 * A DesignOrder pairs a DesignKind with one string of property names, and namespace Order gives
 * each kind a usual order and, for some kinds, lettered variants. Nothing in this header splits
 * the strings or picks an order for a design; that is left to the code that reads these constants.
 * The names are spelled as in propertyTable in DesignRecord.cpp, and each order's names belong to
 * entries whose kinds include the order's kind. Orders of one kind may differ both in sequence and
 * in which names they hold.
 */
#pragma once

// The orders in which designs lay down each kind's properties. The first of each kind is the
// usual one, taken by every design not named above a lettered one; the lettered ones are those of
// older designs, each under the names of the designs that use it.

#include "platform/model/DesignRecord.h"

// A kind and its property names, blank-separated, in record order.
struct DesignOrder
{
    // The kind whose table entries the names must belong to; lookUp in DesignRecord.cpp refuses a
    // name outside that kind's entries.
    DesignKind kind;
    // Points at a string literal with static storage, so a DesignOrder can be copied freely and
    // never owns or frees the text. Names are separated by single blanks, with none leading or
    // trailing, because each wrapped literal piece ends in a blank before the next one joins it.
    const char *names;
};

namespace Order {

// 22 names: sizes first, then the frame, title and buttons, with BackColor last after
// HasBackColor. windowB holds 21 of them: it moves FullScreen ahead of Composite and leaves out
// BackColor. windowC is windowB with BackColor put back at the end. windowD does the same and also
// moves LiveResize up to follow Resizeable.
inline constexpr DesignOrder window{DesignKind::Window,
    "Width Height MinWidth MinHeight MaxWidth MaxHeight Frame Title CloseButton Resizeable "
    "MaximizeButton MinimizeButton FullScreenButton Composite MacProcID Placement Visible "
    "LiveResize FullScreen MenuBarVisible HasBackColor BackColor"};
// DwindowDesign, GWindowDesign, PWindowDesign
inline constexpr DesignOrder windowB{DesignKind::Window,
    "Width Height MinWidth MinHeight MaxWidth MaxHeight Frame Title CloseButton Resizeable "
    "MaximizeButton MinimizeButton FullScreenButton FullScreen Composite MacProcID Placement "
    "Visible LiveResize MenuBarVisible HasBackColor"};
// URLWindowDesign
inline constexpr DesignOrder windowC{DesignKind::Window,
    "Width Height MinWidth MinHeight MaxWidth MaxHeight Frame Title CloseButton Resizeable "
    "MaximizeButton MinimizeButton FullScreenButton FullScreen Composite MacProcID Placement "
    "Visible LiveResize MenuBarVisible HasBackColor BackColor"};
// RAVIRDesign
inline constexpr DesignOrder windowD{DesignKind::Window,
    "Width Height MinWidth MinHeight MaxWidth MaxHeight Frame Title CloseButton Resizeable "
    "LiveResize MaximizeButton MinimizeButton FullScreenButton FullScreen Composite MacProcID "
    "Placement Visible MenuBarVisible HasBackColor BackColor"};
// 31 names: geometry and locks, then the text and its look, with InitialParent last. Every label
// order holds these same 31 names, except labelD, which adds TabStop for 32. They differ only in
// sequence; labelB, for example, puts the tab and visibility names straight after Height and the
// Text block near the end.
inline constexpr DesignOrder label{DesignKind::Label,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "Text TextAlign TextColor Multiline Enabled Visible Selectable Transparent HelpTag "
    "AutoDeactivate TextFont TextSize TextUnit Bold Italic Underline DataSource DataField "
    "InitialParent"};
// C2WindowDesign
inline constexpr DesignOrder labelB{DesignKind::Label,
    "Name Index Left Top Width Height TabIndex TabPanelIndex Visible Enabled InitialParent "
    "LockLeft LockTop LockRight LockBottom HelpTag AutoDeactivate TextFont TextUnit Italic "
    "Underline TextSize Bold Text TextColor TextAlign Multiline Selectable Transparent DataSource "
    "DataField"};
// GraphWinDesign
inline constexpr DesignOrder labelC{DesignKind::Label,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "Visible Enabled HelpTag AutoDeactivate InitialParent TextFont TextSize TextUnit Italic "
    "Underline Bold Text TextAlign TextColor Multiline Selectable Transparent DataSource DataField"};
// PowerWindowDesign
inline constexpr DesignOrder labelD{DesignKind::Label,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Text TextAlign TextColor TextFont TextSize TextUnit Bold Italic Underline Multiline "
    "Selectable Transparent Enabled Visible AutoDeactivate HelpTag DataSource DataField "
    "InitialParent"};
// CatWindowDesign
inline constexpr DesignOrder labelE{DesignKind::Label,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "Text TextAlign TextColor Multiline Selectable Transparent TextFont TextSize TextUnit Bold "
    "Italic Underline Enabled Visible AutoDeactivate HelpTag DataSource DataField InitialParent"};
// Caption follows Height directly here and the four lock names come last, while in pushButtonB, C,
// D and F the locks follow Height. The orders do not all hold the same names: pushButtonD has no
// ButtonStyle, pushButtonE no TabStop, pushButtonF no InitialParent, and pushButtonC puts TextUnit
// and ButtonStyle before Name.
inline constexpr DesignOrder pushButton{DesignKind::PushButton,
    "Name Index Left Top Width Height Caption TextFont TextSize TextUnit Bold Italic Underline "
    "Default Cancel ButtonStyle TabIndex TabStop TabPanelIndex Visible Enabled AutoDeactivate "
    "HelpTag InitialParent LockLeft LockTop LockRight LockBottom"};
// frmAppleDesign, DwindowDesign, GWindowDesign, PWindowDesign, URLWindowDesign,
// SaveDrawingDesign, SizeWindowDesign, ToolWindowDesign, FindWindowDesign, SaveChangesDesign
inline constexpr DesignOrder pushButtonB{DesignKind::PushButton,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Caption Default Cancel Enabled Visible HelpTag AutoDeactivate ButtonStyle TextFont "
    "TextSize TextUnit Bold Italic Underline InitialParent"};
// ExWindowDesign
inline constexpr DesignOrder pushButtonC{DesignKind::PushButton,
    "TextUnit ButtonStyle Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom "
    "TabPanelIndex TabIndex TabStop Caption Default Cancel Enabled Visible HelpTag AutoDeactivate "
    "TextFont TextSize Bold Italic Underline InitialParent"};
// SaveDrawingDesign, SaveChangesDesign
inline constexpr DesignOrder pushButtonD{DesignKind::PushButton,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Caption Default Cancel Enabled Visible HelpTag AutoDeactivate TextFont TextSize "
    "TextUnit Bold Italic Underline InitialParent"};
// C2WindowDesign
inline constexpr DesignOrder pushButtonE{DesignKind::PushButton,
    "Name Index Left Top Width Height TabIndex TabPanelIndex Visible Enabled InitialParent "
    "LockLeft LockTop LockRight LockBottom HelpTag AutoDeactivate TextFont TextUnit Italic "
    "Underline TextSize Bold Caption Default Cancel ButtonStyle"};
// RAVIRDesign
inline constexpr DesignOrder pushButtonF{DesignKind::PushButton,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag TextFont TextSize TextUnit Bold Italic "
    "Underline Caption Default Cancel ButtonStyle"};
// Like labelB, this puts TabIndex, TabPanelIndex, Visible, Enabled and InitialParent straight
// after Height, and it has no TabStop. textFieldB, C, E and F do hold TabStop. textFieldC begins
// with AutomaticallyCheckSpelling and TextUnit, and textFieldE ends with DataField before
// DataSource. textFieldF ends with the two colours and has no Mask, Format, AcceptTabs,
// AutomaticallyCheckSpelling, DataSource, DataField or InitialParent.
inline constexpr DesignOrder textField{DesignKind::TextField,
    "Name Index Left Top Width Height TabIndex TabPanelIndex Visible Enabled InitialParent "
    "LockLeft LockTop LockRight LockBottom HelpTag AutoDeactivate TextFont TextUnit Italic "
    "Underline TextSize Bold Text TextColor BackColor Border UseFocusRing ReadOnly Password "
    "LimitText Mask Format CueText AcceptTabs Alignment AutomaticallyCheckSpelling DataSource "
    "DataField"};
// DwindowDesign, GWindowDesign, PWindowDesign, URLWindowDesign, SizeWindowDesign,
// FindWindowDesign, TextWindowDesign
inline constexpr DesignOrder textFieldB{DesignKind::TextField,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Border Password UseFocusRing TextColor BackColor Enabled Visible AutoDeactivate "
    "TextFont TextSize TextUnit Bold Italic Underline Text CueText Format Mask ReadOnly LimitText "
    "AcceptTabs Alignment AutomaticallyCheckSpelling HelpTag DataSource DataField InitialParent"};
// ExWindowDesign
inline constexpr DesignOrder textFieldC{DesignKind::TextField,
    "AutomaticallyCheckSpelling TextUnit Name Index Left Top Width Height LockLeft LockTop "
    "LockRight LockBottom TabPanelIndex TabIndex TabStop Border Password UseFocusRing TextColor "
    "BackColor Enabled Format Visible HelpTag AutoDeactivate TextFont TextSize Bold Italic "
    "Underline CueText Text Mask ReadOnly LimitText AcceptTabs Alignment DataSource DataField "
    "InitialParent"};
// GraphWinDesign
inline constexpr DesignOrder textFieldD{DesignKind::TextField,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "Visible Enabled HelpTag AutoDeactivate InitialParent TextFont TextSize TextUnit Italic "
    "Underline Bold Text TextColor BackColor Border UseFocusRing ReadOnly Password LimitText Mask "
    "Format CueText AcceptTabs Alignment AutomaticallyCheckSpelling DataSource DataField"};
// CalcWindowDesign
inline constexpr DesignOrder textFieldE{DesignKind::TextField,
    "Name Index Left Top Width Height TextFont TextSize TextUnit Bold Italic Underline TabIndex "
    "TabStop TabPanelIndex Visible Enabled AutoDeactivate HelpTag InitialParent LockLeft LockTop "
    "LockRight LockBottom Text CueText Mask Format Alignment Border BackColor TextColor ReadOnly "
    "Password LimitText AcceptTabs UseFocusRing AutomaticallyCheckSpelling DataField DataSource"};
// RAVIRDesign
inline constexpr DesignOrder textFieldF{DesignKind::TextField,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Enabled AutoDeactivate HelpTag TextFont TextSize TextUnit Bold Italic Underline "
    "Visible Text CueText ReadOnly Password LimitText Alignment Border UseFocusRing TextColor "
    "BackColor"};
// textAreaB holds the same names. It moves UseFocusRing after Styled, brings Enabled, Visible and
// HideSelection ahead of the font names, and writes Text, Format, Mask where this order has Text,
// Mask, Format.
inline constexpr DesignOrder textArea{DesignKind::TextArea,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop UseFocusRing Border Multiline ScrollbarVertical ScrollbarHorizontal Styled TextColor "
    "BackColor TextFont TextSize TextUnit Bold Italic Underline Alignment ReadOnly LimitText "
    "AcceptTabs HideSelection LineHeight LineSpacing AutomaticallyCheckSpelling Enabled Visible "
    "AutoDeactivate Text Mask Format HelpTag DataSource DataField InitialParent"};
// TextWindowDesign
inline constexpr DesignOrder textAreaB{DesignKind::TextArea,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Border Multiline ScrollbarVertical ScrollbarHorizontal Styled UseFocusRing TextColor "
    "BackColor Enabled Visible HideSelection AutoDeactivate LineHeight LineSpacing TextFont "
    "TextSize TextUnit Bold Italic Underline Text Format Mask ReadOnly LimitText AcceptTabs "
    "Alignment AutomaticallyCheckSpelling HelpTag DataSource DataField InitialParent"};
// canvasB holds the same names but puts Visible and Enabled before HelpTag, and lists the focus
// names before Transparent, DoubleBuffer and EraseBackground.
inline constexpr DesignOrder canvas{DesignKind::Canvas,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Transparent EraseBackground DoubleBuffer AcceptFocus AcceptTabs UseFocusRing Enabled "
    "Visible AutoDeactivate HelpTag InitialParent"};
// DrawWindowDesign, SaveDrawingDesign, SaveChangesDesign, GraphWinDesign
inline constexpr DesignOrder canvasB{DesignKind::Canvas,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Visible Enabled HelpTag AutoDeactivate UseFocusRing AcceptFocus AcceptTabs "
    "Transparent DoubleBuffer EraseBackground InitialParent"};
// Has TabStop but no InitialParent. ovalB has the reverse: InitialParent at the end and no
// TabStop, with the colours and BorderWidth moved ahead of Enabled.
inline constexpr DesignOrder oval{DesignKind::Oval,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag FillColor BorderColor BorderWidth"};
// CatWindowDesign
inline constexpr DesignOrder ovalB{DesignKind::Oval,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "FillColor BorderColor BorderWidth Enabled Visible AutoDeactivate HelpTag InitialParent"};
// rectangleB is this order with InitialParent inserted just before FillColor.
inline constexpr DesignOrder rectangle{DesignKind::Rectangle,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag FillColor TopLeftColor BottomRightColor "
    "BorderWidth"};
// RAVIRDesign
inline constexpr DesignOrder rectangleB{DesignKind::Rectangle,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag InitialParent FillColor TopLeftColor "
    "BottomRightColor BorderWidth"};
// Holds no lock names, matching Lockable in DesignRecord.cpp, which leaves Line out. lineB drops
// Left, Top, Width and Height and adds TabIndex and TabPanelIndex after LineColor.
inline constexpr DesignOrder line{DesignKind::Line,
    "Name Index Left Top Width Height X1 Y1 X2 Y2 BorderWidth LineColor Visible InitialParent"};
// GraphWinDesign
inline constexpr DesignOrder lineB{DesignKind::Line,
    "Name Index X1 Y1 X2 Y2 BorderWidth LineColor TabIndex TabPanelIndex Visible InitialParent"};
// The only slider order. Minimum and Maximum stand apart, with LineStep, LiveScroll and TickStyle
// between them.
inline constexpr DesignOrder slider{DesignKind::Slider,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag Minimum LineStep LiveScroll TickStyle "
    "Maximum Value PageStep"};
// popupMenuB puts InitialValue and ListIndex last, after the font names, and has no DataSource,
// DataField or InitialParent.
inline constexpr DesignOrder popupMenu{DesignKind::PopupMenu,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop InitialValue ListIndex Enabled Visible HelpTag AutoDeactivate TextFont TextSize "
    "TextUnit Bold Italic Underline DataSource DataField InitialParent"};
// RAVIRDesign
inline constexpr DesignOrder popupMenuB{DesignKind::PopupMenu,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabStop "
    "TabPanelIndex Visible Enabled AutoDeactivate HelpTag TextFont TextSize TextUnit Bold Italic "
    "Underline InitialValue ListIndex"};
// The only combo box order; TabStop and UseFocusRing come late, after the font names.
inline constexpr DesignOrder comboBox{DesignKind::ComboBox,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "Visible Enabled HelpTag AutoDeactivate InitialParent TextFont TextSize TextUnit Italic "
    "Underline Bold TabStop UseFocusRing InitialValue ListIndex AutoComplete DataSource DataField"};
// Holds no HelpTag, AutoDeactivate or TabStop, although the table allows a scroll bar all three.
inline constexpr DesignOrder scrollBar{DesignKind::ScrollBar,
    "Name Index Left Top Width Height TabIndex TabPanelIndex Visible Enabled InitialParent "
    "LockLeft LockTop LockRight LockBottom Minimum Maximum Value LineStep PageStep LiveScroll "
    "AcceptFocus"};
// The only HTML viewer order; Renderer comes just before InitialParent.
inline constexpr DesignOrder htmlViewer{DesignKind::HTMLViewer,
    "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex "
    "TabStop Enabled Visible HelpTag AutoDeactivate Renderer InitialParent"};
// Only two names, and no Name or Index, since the table's Name and Index entries leave timers out.
// Neither timer order holds Enabled, though the table allows it; timerB simply swaps the two
// names.
inline constexpr DesignOrder timer{DesignKind::Timer,
    "Mode Period"};
// RAVIRDesign
inline constexpr DesignOrder timerB{DesignKind::Timer,
    "Period Mode"};
// The only order holding PanelIndex and the underscore-prefixed names. It has no position names,
// because NotePlayer is outside Placed, while TabPanelIndex is allowed through its explicit
// NotePlayer bit.
inline constexpr DesignOrder notePlayer{DesignKind::NotePlayer,
    "Name Index Instrument _mName _mInitialParent _mIndex _mPanelIndex PanelIndex TabPanelIndex"};

} // namespace Order
