#pragma once
// The engine's small window: the last result, the hold and microphone
// switches and the list of ranked phrases behind "Details".

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "engine/engine_context.h"
#include "platform/window_system.h"

namespace lexaro::engine {

class EngineWindow : public QWidget, public EngineDisplay {
    Q_OBJECT
public:
    explicit EngineWindow(QWidget* parent = nullptr);

    // The dialog the controls report to (as WM_COMMAND) and whose state they show.
    void attach(platform::Hwnd dialog, const bool* holdMode, const bool* listening);

    void setRecordingIndicator(bool recording) override;
    void setResultLine(std::u16string_view text) override;
    void appendResultLine(std::u16string_view text) override;
    void setSuggestions(const std::vector<std::u16string>& ranked) override;
    void refresh() override;

protected:
    // The window's own close button ends the engine, as WM_CLOSE does; the
    // window itself goes when the engine has given the key back and ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void command(uint32_t id);
    void toggleDetails();

    platform::Hwnd dialog_ = 0;
    const bool* holdMode_ = nullptr;
    const bool* listening_ = nullptr;
    bool recording_ = false;
    bool detailsShown_ = false;
    QLabel* result_;
    QPushButton* hold_;
    QPushButton* mic_;
    QPushButton* details_;
    QLabel* suggestionCaption_;
    QPlainTextEdit* suggestions_;
};

}  // namespace lexaro::engine
