#include "host/command_line.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nexor-host"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return nexor::host::runCommandLine(app.arguments().mid(1), out, err);
}
