#pragma once

// The HTML viewer control.

#include "platform/Control.h"

#include <QPointer>
#include <QUrl>

class WebPane;

// Shows web pages through Qt WebEngine, whose pane comes from a module loaded when the first
// viewer is made: the engine's libraries cost every start memory and time otherwise. The engine
// starts then too, and a viewer's page, with its renderer process, goes with the viewer. Without
// the module a viewer shows nothing.
class HTMLViewer : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::HTMLViewer;
    explicit HTMLViewer(::Window &window);
    ~HTMLViewer() override;

    // Makes a URL of the text as a browser's address bar does ("example.com" becomes
    // http://example.com, a path a file URL); an empty or blank text loads nothing.
    void LoadURL(const QString &text);
    // The address last handed to LoadURL, as typed.
    QString URL() const { return typed; }

    // The engine's view (a QWebEngineView) for tests' waiting; null without the module.
    QWidget *webWidget() const { return paneWidget; }
    // The web pane holding the focused widget, if any: the edit commands go to it.
    static WebPane *paneAround(QWidget *focused);

signals:
    // A load the viewer started has ended (ok false: it failed).
    void loadFinished(bool ok);

private:
    QString typed;
    WebPane *pane = nullptr;             // owned by its widget
    QPointer<QWidget> paneWidget;
};
