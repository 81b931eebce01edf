#pragma once

#include <QString>
#include <memory>
#include <proj.h>

namespace ombrelix::geo {

// A PROJ context of this thread's own, with the network off so that only the installed data
// is used, and PROJ's log kept off the terminal.
class ProjContext {
public:
    ProjContext();
    ~ProjContext();
    ProjContext(const ProjContext&) = delete;
    ProjContext& operator=(const ProjContext&) = delete;
    PJ_CONTEXT* get() const { return m_ctx; }
    // The last error's text, for messages.
    QString lastError() const;

private:
    PJ_CONTEXT* m_ctx;
};

struct PjDeleter {
    void operator()(PJ* p) const { proj_destroy(p); }
};
using PjPtr = std::unique_ptr<PJ, PjDeleter>;

// An EPSG system from the installed database, or null.
PjPtr EpsgCrs(const ProjContext& ctx, int code);

} // namespace ombrelix::geo
