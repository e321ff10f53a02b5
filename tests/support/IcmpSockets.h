#pragma once
// Whether the kernel gives this process the ICMP sockets an echo needs: datagram sockets within
// net.ipv4.ping_group_range, raw sockets with CAP_NET_RAW.
#include "platform/Ping.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Why the kernel refuses this kind of ICMP socket; empty when it gives one.
inline std::string IcmpRefused(Ping::SocketKind kind)
{
    const int fd = ::socket(AF_INET, (kind == Ping::SocketKind::Raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_CLOEXEC,
                            IPPROTO_ICMP);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const std::string why = std::strerror(errno);
    if (kind == Ping::SocketKind::Raw)
        return "raw ICMP sockets are refused here (" + why + "): they need root or CAP_NET_RAW";
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    const QByteArray groups = range.open(QIODevice::ReadOnly) ? range.readAll().trimmed() : QByteArray("?");
    return "ICMP datagram sockets are refused here (" + why + "): net.ipv4.ping_group_range is \"" +
           groups.toStdString() + "\", which leaves out the test's group";
}

// True when either kind of ICMP socket can be had.
inline bool AnyIcmpSocket()
{
    return IcmpRefused(Ping::SocketKind::Datagram).empty() || IcmpRefused(Ping::SocketKind::Raw).empty();
}
