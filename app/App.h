#pragma once

#include "shared/DrawingSize.h"
#include "shared/Menu.h"
#include "platform/MenuHandlerTable.h"
#include "statistics/model/Statistics.h"
#include "synth/model/SoundState.h"

#include <QObject>

// The application object: one per run, holding the program's shared state. Only start-up and
// the launch table reach it; the tools reach its parts through shared/.
class App : public QObject, public WindowMenuItems
{
    Q_OBJECT

public:
    App();
    ~App() override;

    // The running application object. Valid from start-up's NewAppInstance step on.
    static App &instance();
    static bool exists();

    virtual void Event_EnableMenuItems();
    virtual void Event_Close();
    virtual void Event_OpenDocument(const QString &file);
    virtual void Event_Open();
    bool DoURL_Action();
    bool Expower_Action();
    bool iTunesTOP25_Action();
    bool mnuNEXT_Action();
    bool mnuApple_Action();
    bool mnuSTOP_Action();

    // Runs the quit sequence once: the windows' close checks, then the close event.
    void Quit();
    // While quitting, closing windows do not show the clock or the cat again.
    bool isQuitting() const { return quitting; }

    MenuHandlerTable &menuHandlers() { return handlers; }

    // Whether a tool's window is open: read from the open windows, never kept apart from them.
    bool CalcWin() const;  // the calculator
    bool ClkWin() const;   // the clock
    bool C2Win() const;    // the statistics window
    bool DrawWin() const;  // the drawing window

    // Card mode: switched on by the card command, off by it or the palette's exit button.
    // Closing the card window by its close box leaves it on, so it is a flag, not a window.
    // Written by the launch table alone.
    bool PowerWin = false;
    // New document windows take the large layout. False until start-up's open event ends.
    bool Msize = false;

    // The synthesizer's sound state, used in place by its window.
    SoundState sound;
    // The last statistics run, as the graph draws it.
    Statistics::GraphHandOff regression;
    // The drawing size the canvas size dialog last typed or opened.
    Shared::DrawingSize drawingSize;

private:
    MenuHandlerTable handlers;
    bool quitting = false;
};
