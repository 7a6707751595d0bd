/*
 * Shows one HTML string in an HtmlView with a single OK button, and supplies the program folder as
 * a file URL to serve as the base for that HTML.
 */
#include "app/html_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "platform/device_root.h"

namespace lexaro::app {

QString programFolderUrl() {
    return QStringLiteral("file://") + QString::fromStdString(platform::programDir().string()) + "/";
}

CHtmlDlg::CHtmlDlg(const QString& title, const QString& html, const QString& baseUrl, QWidget* parent)
    : LxPage(title, parent) {
    setFullScreen(false);
    leaveButtonsToControls();
    setSoftKeys(uiText(144), QString(), platform::ui::kIdOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    view_ = new platform::ui::HtmlView(this);
    layout->addWidget(view_);
    auto* ok = new QPushButton(uiText(144), this);
    layout->addWidget(ok);
    addControl(platform::ui::kIdOk, ok);
    // The view is cleared, fed the whole text and then closed with the base URL, all in this order
    // inside the constructor.
    view_->clearSource();
    view_->addText(html);
    view_->endOfSource(baseUrl);
}

}  // namespace lexaro::app
