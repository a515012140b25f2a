// SPDX-License-Identifier: MIT
// The floor program of the command-line benchmark: a Qt Core program that
// makes its QCoreApplication, prints one line and leaves. Whatever a command
// line costs beyond this is its own doing.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::puts("Today: 15 Dec, Tuesday");
    return 0;
}
