/*
 * Shows the gallery window and runs Qt's event loop until exit.
 */
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    main_window window;
    window.show();
    return app.exec();
}
