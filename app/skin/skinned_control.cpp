/*
 * Draws a widget face from skin parts and turns pointer and key input into clicked signals. setUp
 * or placeAt store the parts and position, and refreshFromSkin sizes the widget to the normal
 * part. paintEvent then draws the part currentPart picks, the icon, the text and a focus outline.
 * Both pressed_, set by the owner through setPressed, and held_, set while the left button stays
 * on the control, select the pressed part.
 */
#include "app/skin/skinned_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/text.h"

namespace lexaro::app {

SkinnedControl::SkinnedControl(const Skin& skin, QWidget* parent) : QWidget(parent), skin_(skin) {
    setFocusPolicy(Qt::TabFocus);
}

void SkinnedControl::setUp(int normalPart, int pressedPart, int alternativePart) {
    normalPart_ = normalPart;
    pressedPart_ = pressedPart;
    alternativePart_ = alternativePart;
    pressed_ = false;
    held_ = false;
    alternative_ = false;
    refreshFromSkin();
}

int SkinnedControl::currentPart() const {
    // The pressed face wins over the alternative one; a missing pressed or alternative part falls
    // through to the next choice, ending at the normal part.
    if ((pressed_ || held_) && pressedPart_ != kPartNone) return pressedPart_;
    if (alternative_ && alternativePart_ != kPartNone) return alternativePart_;
    return normalPart_;
}

void SkinnedControl::setPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    update();
}

void SkinnedControl::setAlternative(bool on) {
    if (alternative_ == on) return;
    alternative_ = on;
    update();
}

void SkinnedControl::setText(const QString& text) {
    QString lines = text;
    // Normalising to LF before comparing means the same text given with CR LF causes no repaint.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text_ == lines) return;
    text_ = lines;
    update();
}

void SkinnedControl::setText(const std::u16string& text) {
    setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void SkinnedControl::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void SkinnedControl::setIconPart(int part) {
    iconPart_ = part;
    update();
}

void SkinnedControl::placeAt(int x, int y) {
    move(x, y);
    refreshFromSkin();
}

void SkinnedControl::refreshFromSkin() {
    QSize size = skin_.partSize(normalPart_);
    // An invalid size, such as for an unknown part, keeps the current size.
    if (size.isValid() && size != this->size()) resize(size);
    update();
}

QSize SkinnedControl::sizeHint() const {
    QSize size = skin_.partSize(normalPart_);
    return size.isValid() ? size : QSize(0, 0);
}

void SkinnedControl::paintEvent(QPaintEvent*) {
    if (!skin_.loaded()) return;
    QPainter painter(this);
    int part = currentPart();
    skin_.drawPart(painter, part, 0, 0);

    QRect area = rect();
    if (iconPart_ != kPartNone) {
        QSize icon = skin_.partSize(iconPart_);
        // With a text, the icon sits a quarter of the height in from the left and the text is
        // centred in the space to its right: height 40 and an icon 24 wide give x 10, with the
        // text starting at 34. Alone, the icon is centred: width 100 gives x 38.
        int x = text_.isEmpty() ? (width() - icon.width()) / 2 : height() / 4;
        int y = (height() - icon.height()) / 2;
        skin_.drawPart(painter, iconPart_, x, y);
        if (!text_.isEmpty()) area.setLeft(x + icon.width());
    }
    if (!text_.isEmpty()) {
        painter.setPen(textColor_.isValid() ? textColor_ : skin_.textColorOn(part));
        painter.setFont(font());
        int offset = (pressed_ || held_) ? 1 : 0;  // the face sinks a little when pressed
        painter.drawText(area.translated(offset, offset), Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
    if (hasFocus()) {
        // The outline takes the accent swatch's centre colour and is skipped when that colour is
        // invalid.
        QColor accent = skin_.partCentreColor(kPartAccentSwatch);
        if (accent.isValid()) {
            painter.setPen(QPen(accent, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
}

void SkinnedControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = true;
    update();
}

void SkinnedControl::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    bool inside = rect().contains(event->position().toPoint());
    // Leaving the control with the button down releases the face, and coming back presses it
    // again.
    if (inside != held_) {
        held_ = inside;
        update();
    }
}

void SkinnedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    bool wasHeld = held_;
    held_ = false;
    update();
    // A click needs the press to be held and the release to fall inside the control, so dragging
    // off cancels it.
    if (wasHeld && rect().contains(event->position().toPoint())) Q_EMIT clicked(commandId_);
}

void SkinnedControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked(commandId_);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lexaro::app
