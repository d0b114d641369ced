/*
 * Process entry point; the result of runDesktop becomes the exit code.
 */
#include "gui/rundesktop.h"

int main(int argc, char** argv)
{
    return runDesktop(argc, argv);
}
