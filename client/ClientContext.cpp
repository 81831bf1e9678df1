#include "client/ClientContext.h"

namespace {

ClientContext* g_current = nullptr;  // a test's, while one is in force
ClientContext* g_process = nullptr;  // the process's own, once made

ClientContext& ProcessContext() {
    // Never destroyed (see the header): made on the heap at the first use.
    static ClientContext* const context = g_process = new ClientContext();
    return *context;
}

}  // namespace

ClientContext& Client() {
    return g_current ? *g_current : ProcessContext();
}

ClientContext* ClientIfMade() {
    return g_current ? g_current : g_process;
}

ScopedClientContext::ScopedClientContext() : m_previous(g_current) {
    g_current = &m_context;
}

ScopedClientContext::~ScopedClientContext() {
    g_current = m_previous;
}
