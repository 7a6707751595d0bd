/*
 * Builds a two-button question page whose answers map to kIdOk and kIdCancel, both as soft keys
 * and as on-screen buttons, so the opener compares the openPage result with kIdOk.
 */
#include "app/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexaro::app {

CConfirmDialog::CConfirmDialog(const QString& caption, const QString& text, const QString& yes, const QString& no,
                               QWidget* parent)
    : LxPage(caption, parent) {
    setFullScreen(false);
    leaveButtonsToControls();
    setSoftKeys(yes, no, platform::ui::kIdOk, platform::ui::kIdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 20, 12, 12);
    auto* question = new QLabel(text, this);
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignCenter);
    layout->addWidget(question);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    auto* yesButton = new QPushButton(yes, this);
    auto* noButton = new QPushButton(no, this);
    row->addWidget(yesButton);
    row->addWidget(noButton);
    layout->addLayout(row);
    addControl(platform::ui::kIdOk, yesButton);
    addControl(platform::ui::kIdCancel, noButton);
    // The No button is the default, so pressing Enter without choosing answers No.
    noButton->setDefault(true);
}

}  // namespace lexaro::app
