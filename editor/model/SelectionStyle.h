#pragma once

class QTextCursor;

// The character style of a text cursor's selection, as the style marks of the menu show it.
struct SelectionStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;   // as the Size menu counts it

    // Bold, italic and underline count when every selected character has them; the size is
    // the first selected character's. With nothing selected, the style that typing at the
    // cursor would give.
    static SelectionStyle of(const QTextCursor &cursor);
};
