#include "shell/WindowClosing.h"

#include <QVariant>
#include <QWidget>

namespace {
// A dynamic property, so that no window needs to know the main window's class.
constexpr char kClosingProperty[] = "vastariaClosing";
}  // namespace

void MarkWindowClosing(QWidget& window, bool closing)
{
    window.setProperty(kClosingProperty, closing);
}

bool IsWindowClosing(const QWidget* window)
{
    return window && window->property(kClosingProperty).toBool();
}
