#pragma once

#include "DownloadService.h"

namespace lumo {

// DownloadService on Qt Network: the system's certificates (a certificate
// error fails the download, it is never ignored), at most 5 redirects and only
// to http or https, gzip accepted, a User-Agent "Lumoria/<version>", a
// connect and idle timeout, and the body refused as soon as its announced or
// received size passes the request's limit.
class QtDownloadService : public DownloadService
{
public:
    explicit QtDownloadService(QString version);
    ~QtDownloadService() override;
    std::unique_ptr<DownloadJob> start(const DownloadRequest& request, Progress progress, Done done) override;

private:
    QString m_version;
};

} // namespace lumo
