#pragma once

#include "synth/model/NoteRule.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <span>

// The synthesizer's 70 note controls: 37 colour pads and 33 piano keys.
enum class NoteControlKind { CentrePad, OuterNaturalPad, OuterSharpPad, WhiteKey, BlackKey };

struct NoteControl
{
    const char *name;
    NoteControlKind kind;
    int creation;   // place among the window's 78 controls; later ones lie in front
    int left, top, width, height;
    int base;
    NoteSteps steps;   // what a press applies

    bool isPad() const { return kind != NoteControlKind::WhiteKey && kind != NoteControlKind::BlackKey; }
    QRect rect() const { return {left, top, width, height}; }
    // A pad takes presses inside its circle, a key inside its rectangle.
    bool contains(QPoint point) const;
    QColor designColour() const;
};

// In creation order.
std::span<const NoteControl> noteControls();
const NoteControl *noteControl(const char *name);
// The note control a press at this window point reaches (the front one), or none.
const NoteControl *noteControlAt(QPoint point);
