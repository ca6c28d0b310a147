#pragma once

// The HTML viewer control.

#include "platform/Control.h"

#include <functional>

// Shows web pages. Until a web engine is put in, a plain white area that remembers the URL.
class HTMLViewer : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::HTMLViewer;
    explicit HTMLViewer(::Window &window);

    void LoadURL(const QString &url);
    QString URL() const { return url; }

    // The area an engine's view goes into; it fills the area.
    QWidget *viewArea() const { return widget(); }
    // Installs what loads a URL (the web engine); without one LoadURL only remembers it.
    void setLoader(std::function<void(const QString &url)> loader);

private:
    QString url;
    std::function<void(const QString &)> load;
};
