#pragma once

#include <QFont>
#include <QString>

// Font settings shared by the kinds that carry TextFont, TextSize, Bold, Italic, Underline.
// Each setter stores its value and calls applyFont, the kind's one way of showing the font.
class FontStyle
{
public:
    virtual ~FontStyle() = default;

    QString TextFont() const { return family; }
    void setTextFont(const QString &family);
    double TextSize() const { return size; }
    void setTextSize(double points);
    bool Bold() const { return bold; }
    void setBold(bool on);
    bool Italic() const { return italic; }
    void setItalic(bool on);
    bool Underline() const { return underline; }
    void setUnderline(bool on);
    // The font these settings give, through the design font substitutions.
    QFont font() const;

protected:
    virtual void applyFont() = 0;

    QString family = QStringLiteral("System");
    double size = 0;   // 0: the font's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
