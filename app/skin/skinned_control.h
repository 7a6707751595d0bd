#pragma once
// A control that draws itself from the skin: a normal part, a pressed part
// and an optional alternative part (shown instead of the normal one while
// switched on, for example a disabled or "loud" face), an optional icon
// part and an optional text. It is always the size of its normal part.

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/skin/skin.h"

namespace lexaro::app {

class SkinnedControl : public QWidget {
    Q_OBJECT

public:
    explicit SkinnedControl(const Skin& skin, QWidget* parent = nullptr);

    // Stores the parts, releases the control and sizes it to the normal part.
    void setUp(int normalPart, int pressedPart, int alternativePart = kPartNone);
    int normalPart() const { return normalPart_; }
    int pressedPart() const { return pressedPart_; }
    int alternativePart() const { return alternativePart_; }
    // The part drawn right now.
    int currentPart() const;

    // The pressed state the page sets (a playing sound keeps the play
    // button pressed); a pen held on the control shows it pressed too.
    void setPressed(bool pressed);
    bool isPressed() const { return pressed_; }
    void setAlternative(bool on);
    bool showsAlternative() const { return alternative_; }

    // A text centred on the part; CR LF or LF break it into lines.
    void setText(const QString& text);
    void setText(const std::u16string& text);
    QString text() const { return text_; }
    // The text colour; by default one that reads well on the part.
    void setTextColor(const QColor& color);
    // An icon drawn at the left (with a text) or in the middle (alone).
    void setIconPart(int part);

    // The command the control stands for, sent with clicked().
    void setCommandId(int id) { commandId_ = id; }
    int commandId() const { return commandId_; }

    // Moves the control and gives it its part's size.
    void placeAt(int x, int y);
    // After a new picture or layout: size and face again.
    void refreshFromSkin();

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Skin& skin_;
    int normalPart_ = kPartNone;
    int pressedPart_ = kPartNone;
    int alternativePart_ = kPartNone;
    int iconPart_ = kPartNone;
    bool pressed_ = false;
    bool held_ = false;
    bool alternative_ = false;
    QString text_;
    QColor textColor_;
    int commandId_ = 0;
};

}  // namespace lexaro::app
