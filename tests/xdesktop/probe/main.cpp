// orvdesktop as shipped, with the widget probe of the X desktop tests listening beside it.
#include "gui/rundesktop.h"
#include "widgetprobe.h"

int main(int argc, char** argv)
{
    return runDesktop(argc, argv, [] { return WidgetProbe::install(); });
}
