#pragma once

class MenuHandlerTable;

// What the tools and the shared menu bar ask of the running application (app/App). Every call
// may come before the application object exists or after it has gone.
namespace Application {

bool exists();

// Runs the quit sequence once: every window's close check, then the close event. Without an
// application object the event loop just ends.
void quit();
// While quitting, closing windows do not show the clock or the cat again.
bool isQuitting();

// New document windows take the large layout: false until start-up's open event ends.
bool largeLayout();

// The application's own menu handlers (null without the object) and its enabling pass.
MenuHandlerTable *menuHandlers();
void enableMenuItems();

} // namespace Application
