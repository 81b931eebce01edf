#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A broken property aborts, so libFuzzer keeps the input as a crash artifact.
#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "property broken: %s (%s) at %s:%d\n", #cond,                     \
                         QString(what).toUtf8().constData(), __FILE__, __LINE__);                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Splits a fuzz input into a double (the first eight bytes, when there are eight) and a text
// (the rest, as UTF-8).
struct FuzzInput {
    double number = 0;
    bool hasNumber = false;
    QString text;
    QByteArray bytes;
};

inline FuzzInput SplitFuzzInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in;
    if (size >= sizeof(double)) {
        std::memcpy(&in.number, data, sizeof(double));
        in.hasNumber = true;
    }
    in.bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    in.text = QString::fromUtf8(in.bytes);
    return in;
}
