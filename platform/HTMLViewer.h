#pragma once

// The HTML viewer control.

#include "platform/Control.h"

#include <QUrl>

class QWebEngineView;

// Shows web pages through Qt WebEngine. The engine starts when the first viewer is made (so
// never during start-up), and a viewer's page, with its renderer process, goes with the viewer.
class HTMLViewer : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::HTMLViewer;
    explicit HTMLViewer(::Window &window);

    // Makes a URL of the text as a browser's address bar does ("example.com" becomes
    // http://example.com, a path a file URL); an empty or blank text loads nothing.
    void LoadURL(const QString &text);
    // The address last handed to LoadURL, as typed.
    QString URL() const { return typed; }

    // The engine's view, for what the toolkit asks of it (the edit commands, tests' waiting).
    QWebEngineView &webView() const { return *view; }

signals:
    // A load the viewer started has ended (ok false: it failed).
    void loadFinished(bool ok);

private:
    QString typed;
    QWebEngineView *view = nullptr;
};
