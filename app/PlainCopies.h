#pragma once

#include "platform/core/Result.h"

#include <memory>

namespace model {
class Domain;
}

// The plain copies the program makes of an account's documents for the desktop: mail written for
// the mail program and scans printed to PDF. Each account keeps them in its own directory, so
// that they go with it when it is erased.
class PlainCopies final {
public:
    explicit PlainCopies(std::shared_ptr<model::Domain> domain) : m_domain(std::move(domain)) {}

    // Points the mail outbox and the print panel at the folders of whichever account is signed in
    // when they write (with nobody signed in, no mail can be written).
    void routeToSignedInAccount() const;
    // At start: removes the mail the mail program took in an earlier run, from every account's
    // outbox and from the shared folders of older builds.
    core::Status removeTakenMail() const;

private:
    std::shared_ptr<model::Domain> m_domain;
};
