#pragma once

#include "platform/Window.h"

// Stand-in for the document window until the editor is built.
class TextWindow : public WindowClass<TextWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    bool showsMenuBar() const override { return true; }

    static TextWindow *openDocumentWindow(const QString &path);
    bool replaceTextFromFile(const QString &path);

    QString Document;
    bool TextHasChanged = false;
};
