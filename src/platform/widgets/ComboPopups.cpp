#include "platform/widgets/ComboPopups.h"

#include <QApplication>
#include <QProxyStyle>

namespace platform {

namespace {

class ListsUnderFieldsStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void openListsUnderFields(QApplication& app)
{
    // The proxy wraps the style the application chose (the platform's or one named with -style); the application
    // owns it from here.
    app.setStyle(new ListsUnderFieldsStyle(app.style()->name()));
}

} // namespace platform
