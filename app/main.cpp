// Process entry: settings first (they create the output and data folders), then the window.

#include <QApplication>
#include <QMainWindow>

#include "config/settings.h"
#include "services/log.h"

int main(int argc, char** argv) {
    const auto& settings = pellum::config::settings();
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle("Pellum by Dravo - Pajak Coretax RPA Automation Suite");
    window.resize(1280, 800);
    window.setMinimumSize(1040, 680);
    window.setStyleSheet("QMainWindow { background: #0b1120; }");
    window.show();

    pellum::services::catat_log("System Ready. Application: " + settings.APP_NAME_MARKETING + " v" +
                                    settings.APP_VERSION + " (Web-Desktop Edition)",
                                "INIT");
    return app.exec();
}
