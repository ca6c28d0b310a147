#pragma once

#include "platform/Services.h"

// The desktop's dialogs, through Qt's own (not the desktop's native ones, so that every
// desktop shows the same dialogs and tests can drive them). All are modal. The file dialogs,
// messages and questions and the list to choose from stand over the window they are about
// (Services::DialogsOver), else at the screen's centre, as the colour, page setup and print
// dialogs do.
class QtDialogs : public Dialogs
{
public:
    QString openFile(const QString &typeFilter) override;
    QString saveFile(const QString &typeFilter, const QString &defaultName) override;
    // The encodings stand in a list box below the file types.
    FileChoice openTextFile(const QString &typeFilter, const QStringList &encodings) override;
    FileChoice saveTextFile(const QString &typeFilter, const QString &folder,
                            const QString &defaultName, const QStringList &encodings) override;
    QString lastOpenFolder() const override { return openFolder; }
    std::optional<int> chooseItem(const QString &prompt, const QStringList &items, int current) override;
    std::optional<QColor> chooseColour(const QString &prompt, const QColor &start) override;
    // A long text scrolls in its box instead of growing it past the screen.
    void message(const QString &text) override;
    void warning(const QString &text) override;
    bool question(const QString &text) override;
    void beep() override;
    bool pageSetup(QString &setupText) override;
    std::unique_ptr<QPrinter> print(const QString &setupText) override;

private:
    // The Open dialog, with the encoding box where encodings are given.
    FileChoice chooseToOpen(const QString &typeFilter, const QStringList *encodings);

    // Where the Open dialog stood when it last closed.
    QString openFolder;
};
