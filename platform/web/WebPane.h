#pragma once

// The web pane the viewer loads from its own module, so the web engine's libraries load only
// when the first viewer is made. Nothing here names the engine's types.

#include <functional>

class QUrl;
class QWidget;

class WebPane
{
public:
    enum class Edit { Cut, Copy, Paste, SelectAll };

    virtual ~WebPane() = default;
    // The pane's widget; it owns the pane and takes it along when it is deleted.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    // Called when a load the pane started has ended (ok false: it failed).
    virtual void onLoadFinished(std::function<void(bool ok)> finished) = 0;
    virtual void triggerEdit(Edit edit) = 0;
};

// The module's one entry point, extern "C": a new pane, owned by its widget.
using MakeWebPaneFunction = WebPane *(*)();
inline constexpr char MakeWebPaneSymbol[] = "vedeMakeWebPane";
