#pragma once
// A page that shows one generated HTML document (the About box and the
// help pages): a title, the document, and a way back.

#include "app/lx_page.h"
#include "platform/ui/html_view.h"

namespace lexaro::app {

class CHtmlDlg : public LxPage {
    Q_OBJECT
public:
    CHtmlDlg(const QString& title, const QString& html, const QString& baseUrl, QWidget* parent = nullptr);
    platform::ui::HtmlView* view() const { return view_; }

private:
    platform::ui::HtmlView* view_;
};

// "file://" followed by the program folder, with a final slash.
QString programFolderUrl();

}  // namespace lexaro::app
