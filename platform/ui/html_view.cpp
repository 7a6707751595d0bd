/*
 * Gathers an HTML document from addText pieces and shows it in one setHtml call when endOfSource
 * gives the base address. A tap on a link goes to the handler from setLinkHandler instead of being
 * followed. links() scans the gathered text, so it lists HREFs as written, before Qt resolves
 * them.
 */
#include "platform/ui/html_view.h"

#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QUrl>

namespace lexaro::platform::ui {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    // With both off, the browser never navigates on its own, and a tap reaches the page only
    // through activateLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

void HtmlView::clearSource() {
    source_.clear();
    clear();
}

void HtmlView::addText(const QString& piece) { source_ += piece; }

void HtmlView::endOfSource(const QString& baseUrl) {
    base_ = baseUrl;
    document()->setBaseUrl(QUrl(baseUrl));
    setHtml(source_);
}

void HtmlView::activateLink(const QString& href) {
    if (onLink_) onLink_(href);
}

QStringList HtmlView::links() const {
    QStringList out;
    static const QRegularExpression href(R"re(<a\s[^>]*href\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]+)))re",
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(source_); it.hasNext();) {
        auto m = it.next();
        for (int g : {2, 3, 4})
            if (m.capturedStart(g) >= 0) {
                out << m.captured(g);
                break;
            }
    }
    return out;
}

void HtmlView::mouseReleaseEvent(QMouseEvent* event) {
    QString href = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    if (!href.isEmpty()) activateLink(href);
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    // Relative names resolve against the base from endOfSource, and a local file that cannot be
    // opened yields an empty QVariant.
    if (url.isRelative() && !base_.isEmpty()) url = QUrl(base_).resolved(name);
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
        return {};
    }
    return QTextBrowser::loadResource(type, name);
}

}  // namespace lexaro::platform::ui
