#pragma once

class QApplication;

// The start-up steps, in the order run() takes them. Each is public so tests can stop between
// them.
namespace Startup {

void EarlyStartup();               // file types, application object, its menu handlers
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();                // the default document window, then the open event
void MakeDefaultView();

// Process-level setup that must precede the QApplication (attributes, environment).
void prepareProcess();

// Full start-up and the event loop; returns the exit status.
int run(QApplication &application);

} // namespace Startup
