#pragma once

#include "app/Menu.h"
#include "platform/MenuHandlerTable.h"

#include <QObject>
#include <array>
#include <cstdint>

// The application object: one per run, holding the program's shared state.
class App : public QObject, public WindowMenuItems
{
    Q_OBJECT

public:
    App();
    ~App() override;

    // The running application object. Valid from start-up's NewAppInstance step on.
    static App &instance();
    static bool exists();

    virtual void Event_Activate();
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
    void Constructor() {}

    // Runs the quit sequence once: the windows' close checks, then the close event.
    void Quit();
    // While quitting, closing windows do not show the clock or the cat again.
    bool isQuitting() const { return quitting; }

    MenuHandlerTable &menuHandlers() { return handlers; }

    bool CalcWin = false;
    bool ClkWin = false;
    bool Msize = false;
    bool C2Win = false;
    double KATAMUKI = 0;
    double SEPPEN = 0;
    std::array<double, 26> px{};
    std::array<double, 26> py{};
    std::int64_t JISU = 0;
    bool DrawWin = false;
    std::int64_t DrawWidth = 0;
    std::int64_t DrawHeight = 0;
    bool PowerWin = false;
    std::int64_t MyPitch = 0;
    std::int64_t MyVelocity = 0;
    std::int64_t LastPitch = 0;
    std::int64_t MyInstrument = 0;

private:
    MenuHandlerTable handlers;
    bool quitting = false;
};
