/*
 * Turns a list of filter texts into the single string Qt's file dialogs take, separated by ";;";
 * an empty list gives an empty string.
 */
#include "shell/host/dialog_filter.h"

#include <QStringList>

namespace pellum::shell::host {

QString dialog_filter(const std::vector<std::string>& filters) {
    QStringList parts;
    for (const auto& filter : filters) {
        QString part = QString::fromStdString(filter);
        part.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        parts << part;
    }
    return parts.join(QStringLiteral(";;"));
}

}  // namespace pellum::shell::host
