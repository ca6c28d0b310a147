#pragma once

#include <QStringList>

// The instrument menu's 128 items; the item at index i selects General MIDI program i + 1.
QStringList instrumentItems();
