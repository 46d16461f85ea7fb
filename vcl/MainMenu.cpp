#include "vcl/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace vcl {

namespace {

// The desktop's style, with Alt alone reaching the menu bar whatever the style's own
// habit, and the menu the keyboard is on drawn highlighted, as it is while open (some
// styles draw nothing, and keyboard mode could not be seen). Qt's menu bar does the
// rest.
class AltKeyMenuStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected)
            && !(item->state & State_Sunken) && widget != nullptr && widget->hasFocus()) {
            QStyleOptionMenuItem keyboardItem(*item);
            keyboardItem.state |= State_Sunken;
            QProxyStyle::drawControl(element, &keyboardItem, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void PlainSeparators(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action->text() == QStringLiteral("-")) {
            // Qt draws a separator's caption beside its line, as a section title.
            action->setSeparator(true);
            action->setText(QString());
        }
        if (QMenu* menu = action->menu())
            PlainSeparators(menu->actions());
    }
}

}  // namespace

void PrepareMainMenu(QMenuBar* bar)
{
    if (bar == nullptr)
        return;
    PlainSeparators(bar->actions());
    if (dynamic_cast<AltKeyMenuStyle*>(bar->style()) == nullptr) {
        auto* style = new AltKeyMenuStyle;
        style->setParent(bar);
        bar->setStyle(style);
    }
}

}  // namespace vcl
