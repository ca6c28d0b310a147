#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The shape the grep and diff runners share: two fields with their labels and one button that
// runs the window's tool (W::PushButton1_Action).
template <typename W>
class TwoFieldRunner : public WindowClass<W>
{
public:
    TextField &TextField1() const { return this->template control<TextField>(QStringLiteral("TextField1")); }
    Label &Label1() const { return this->template control<Label>(QStringLiteral("Label1")); }
    TextField &TextField2() const { return this->template control<TextField>(QStringLiteral("TextField2")); }
    Label &Label2() const { return this->template control<Label>(QStringLiteral("Label2")); }
    PushButton &PushButton1() const { return this->template control<PushButton>(QStringLiteral("PushButton1")); }

protected:
    void createRunnerControls(const WindowDesign &design)
    {
        const auto named = [&design](const char *name) { return design.control(QString::fromLatin1(name)); };
        this->template createControl<TextField>(named("TextField1"));
        this->template createControl<Label>(named("Label1"));
        this->template createControl<TextField>(named("TextField2"));
        this->template createControl<Label>(named("Label2"));
        auto &run = this->template createControl<PushButton>(named("PushButton1"));
        run.Action = [this](PushButton &button) { static_cast<W *>(this)->PushButton1_Action(button); };
    }
};

// The design both share (companions/TwoFieldRunnerDesign.cpp): the window's title, the labels
// above the two fields and the button's caption.
WindowDesign twoFieldRunnerDesign(const char *title, const char *firstLabel,
                                  const char *secondLabel, const char *caption);
