/*
 * Shows the engine dialog's result line, suggestion list and switches in a small Qt window, and
 * forwards button presses and closing to the dialog as posted window messages. The dialog attaches
 * its handle and pointers to its hold-mode and listening flags. refresh reads those flags to draw
 * the hold switch and the mic button, so the display follows the dialog's state rather than the
 * buttons' own.
 */
#include "engine/engine_window.h"

#include <QGridLayout>

#include "engine/voxeng_dialog.h"

namespace lexaro::engine {

using namespace lexaro::platform;

namespace {
constexpr int kWidth = 240;
constexpr int kCompactHeight = 38;
constexpr int kDetailsHeight = 133;
}  // namespace

// The window never closes itself: the close is posted to the dialog as WM_CLOSE, and before attach
// it is simply ignored.
void EngineWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (dialog_) postMessage(dialog_, WM_CLOSE, 0, 0);
}

EngineWindow::EngineWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf16(u"Speech Recognition System"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setSpacing(2);
    auto* caption = new QLabel(tr("Recognition result:"));
    hold_ = new QPushButton;
    hold_->setFixedWidth(18);
    hold_->setToolTip(tr("Hold switch: measure push-to-talk by its length"));
    mic_ = new QPushButton(tr("Mic Off"));
    mic_->setCheckable(true);
    details_ = new QPushButton(tr("Details >>>"));
    result_ = new QLabel;
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    suggestionCaption_ = new QLabel(tr("Suggestion:"));
    suggestions_ = new QPlainTextEdit;
    suggestions_->setReadOnly(true);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(hold_, 0, 1);
    grid->addWidget(mic_, 0, 2);
    grid->addWidget(details_, 0, 3);
    grid->addWidget(result_, 1, 0, 1, 4);
    grid->addWidget(suggestionCaption_, 2, 0, 1, 4);
    grid->addWidget(suggestions_, 3, 0, 1, 4);
    suggestionCaption_->hide();
    suggestions_->hide();
    resize(kWidth, kCompactHeight);

    // The buttons only post commands. refresh resets the mic button's checked state from the
    // listening flag, so a click does not keep it.
    connect(hold_, &QPushButton::clicked, this, [this] { command(kCmdHoldSwitch); });
    connect(mic_, &QPushButton::clicked, this, [this] { command(kCmdMicSwitch); });
    connect(details_, &QPushButton::clicked, this, [this] { toggleDetails(); });
}

// The flags are read through these pointers on every refresh, so they must outlive the window;
// either one may be null.
void EngineWindow::attach(Hwnd dialog, const bool* holdMode, const bool* listening) {
    dialog_ = dialog;
    holdMode_ = holdMode;
    listening_ = listening;
    refresh();
}

void EngineWindow::command(uint32_t id) {
    if (dialog_) postMessage(dialog_, WM_COMMAND, id, 0);
}

// Showing the details grows the window from the compact height to the taller one, and hiding them
// shrinks it back.
void EngineWindow::toggleDetails() {
    detailsShown_ = !detailsShown_;
    suggestionCaption_->setVisible(detailsShown_);
    suggestions_->setVisible(detailsShown_);
    details_->setText(detailsShown_ ? tr("<<< Details") : tr("Details >>>"));
    resize(kWidth, detailsShown_ ? kDetailsHeight : kCompactHeight);
}

void EngineWindow::setRecordingIndicator(bool recording) {
    recording_ = recording;
    refresh();
}

void EngineWindow::setResultLine(std::u16string_view text) {
    result_->setText(QString::fromStdU16String(std::u16string(text)));
}

// Appends to what the label already shows, so repeated ">" marks build up while speech continues.
void EngineWindow::appendResultLine(std::u16string_view text) {
    result_->setText(result_->text() + QString::fromStdU16String(std::u16string(text)));
}

void EngineWindow::setSuggestions(const std::vector<std::u16string>& ranked) {
    QStringList lines;
    for (const auto& t : ranked) lines << QString::fromStdU16String(t);
    suggestions_->setPlainText(lines.join('\n'));
}

void EngineWindow::refresh() {
    // The hold switch shows "R" while a push-to-talk recording runs and,
    // with hold mode off, all the time.
    bool hold = holdMode_ ? *holdMode_ : true;
    hold_->setText(recording_ || !hold ? QStringLiteral("R") : QString());
    bool on = listening_ && *listening_;
    mic_->setChecked(on);
    mic_->setText(on ? tr("Mic On") : tr("Mic Off"));
}

}  // namespace lexaro::engine
