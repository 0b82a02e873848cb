#pragma once
// Scope guards that keep a storage open for a block and leave it as they
// found it: a storage that was closed at the start is closed at the end.

class ALStorage;

class ALOpenInputFile
{
public:
    explicit ALOpenInputFile(ALStorage &storage);
    ~ALOpenInputFile();
    ALOpenInputFile(const ALOpenInputFile &) = delete;
    ALOpenInputFile &operator=(const ALOpenInputFile &) = delete;

private:
    ALStorage &m_storage;
    bool m_wasOpen;
};

class ALOpenOutputFile
{
public:
    explicit ALOpenOutputFile(ALStorage &storage);
    ~ALOpenOutputFile();
    ALOpenOutputFile(const ALOpenOutputFile &) = delete;
    ALOpenOutputFile &operator=(const ALOpenOutputFile &) = delete;

    // Closes the storage now; the end of the scope closes it (again).
    void ForceClose();

private:
    ALStorage &m_storage;
    bool m_wasOpen;
};

// Input opened with Open, output with Create, as the engines need them.
class ALOpenFiles
{
public:
    ALOpenFiles(ALStorage &in, ALStorage &out)
        : m_in(in)
        , m_out(out)
    {
    }

private:
    ALOpenInputFile m_in;
    ALOpenOutputFile m_out;
};
