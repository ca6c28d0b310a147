#include "platform/web/WebPane.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class EnginePane final : public QWebEngineView, public WebPane
{
public:
    EnginePane()
    {
        // Blank until a page is loaded, as a new viewer shows nothing.
        page()->setBackgroundColor(Qt::white);
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (finished)
                finished(ok);
        });
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void onLoadFinished(std::function<void(bool)> callback) override { finished = std::move(callback); }

    void triggerEdit(Edit edit) override
    {
        static constexpr QWebEnginePage::WebAction actions[] = {
            QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste, QWebEnginePage::SelectAll};
        page()->triggerAction(actions[int(edit)]);
    }

private:
    std::function<void(bool)> finished;
};

} // namespace

extern "C" Q_DECL_EXPORT WebPane *vedeMakeWebPane() { return new EnginePane; }
