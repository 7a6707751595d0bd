#pragma once
// The HTML viewer control: a page feeds it a document piece by piece and
// ends the source; a tap on a link is reported with the link's HREF exactly
// as written in the document. Pictures load from file:// addresses and from
// paths relative to the base address.

#include <QTextBrowser>

#include <functional>

namespace lexaro::platform::ui {

class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    void clearSource();
    void addText(const QString& piece);
    // Shows the document gathered since clearSource; relative addresses
    // resolve against `baseUrl` ("file:///path/to/folder/").
    void endOfSource(const QString& baseUrl);
    const QString& source() const { return source_; }

    // Called with the HREF text of a tapped link.
    void setLinkHandler(std::function<void(const QString& href)> handler) { onLink_ = std::move(handler); }
    // For tests and keyboard activation: acts as a tap on that link.
    void activateLink(const QString& href);
    // Every HREF of the shown document, in document order.
    QStringList links() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString source_;
    QString base_;
    std::function<void(const QString&)> onLink_;
};

}  // namespace lexaro::platform::ui
