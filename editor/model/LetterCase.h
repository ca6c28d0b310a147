#pragma once

class QTextCursor;

// Upper- and lower-casing of styled text.
namespace LetterCase {

enum class Case { Upper, Lower };

// Replaces the cursor's selected text with its upper- or lower-case form, run by run, so each
// run keeps its character style and paragraphs keep theirs; characters without case stay as
// they are. Afterwards the cursor stands, with nothing selected, after the replaced text.
void change(QTextCursor &cursor, Case to);

} // namespace LetterCase
