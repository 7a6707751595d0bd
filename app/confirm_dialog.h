#pragma once
// A question with two answers whose texts come from the interface
// language ("Yes" ends with OK, "No" with Cancel).

#include "app/lx_page.h"

namespace lexaro::app {

class CConfirmDialog : public LxPage {
    Q_OBJECT
public:
    CConfirmDialog(const QString& caption, const QString& text, const QString& yes, const QString& no,
                   QWidget* parent = nullptr);
};

}  // namespace lexaro::app
