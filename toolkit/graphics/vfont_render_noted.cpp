// Rendering the noted cache misses of page fonts together on a few threads:
// a page from freshly opened fonts renders hundreds of distinct glyphs, each
// once, and FreeType's loading and rendering of them is most of its time.
// Each worker renders with a FreeType library and faces of its own, opened
// over the same shared mapping of the font file and set up as the font's
// own face is; the results are stored in the caches by the calling thread
// after the workers are joined, so a cache is only ever touched by one
// thread.
#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>

#include "toolkit/graphics/font_file.h"
#include "toolkit/graphics/font_handles.h"
#include "toolkit/graphics/vfont.h"
#include "toolkit/graphics/vfont_cache.h"

namespace {

constexpr int MAX_THREADS = 4;
// Fewer glyphs than this per thread are not worth a worker's setup (a
// library and a face for each font it renders for).
constexpr size_t MIN_GLYPHS_PER_THREAD = 24;

struct Job {
    size_t font = 0; // index into the snapshots
    uint64_t key = 0;
    VCacheEntry entry;
    bool done = false;
};

// What a worker needs of a font, read on the calling thread before the
// workers start: the font's settings (its face not to be used), its file
// and face index, and the size metrics its own face has.
struct FontSnapshot {
    Font *font = nullptr;
    Font settings;
    std::shared_ptr<FontFile> file;
    FT_Long face_index = 0;
    FT_Size_Metrics metrics {};
    bool reopenable = false;
};

bool same_metrics(const FT_Size_Metrics &a, const FT_Size_Metrics &b)
{
    return a.x_ppem == b.x_ppem && a.y_ppem == b.y_ppem && a.x_scale == b.x_scale && a.y_scale == b.y_scale &&
           a.ascender == b.ascender && a.descender == b.descender && a.height == b.height &&
           a.max_advance == b.max_advance;
}

FontSnapshot snapshot_of(Font *font)
{
    FontSnapshot s;
    s.font = font;
    s.settings = *font;
    s.settings.face = nullptr;
    s.settings.system = nullptr;
    s.file = font->file;
    FT_Face face = font->face;
    s.face_index = face->face_index;
    s.reopenable = s.file && font->size_request.set && FT_IS_SCALABLE(face) && face->size;
    if (s.reopenable)
        s.metrics = face->size->metrics;
    return s;
}

struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FtLibraryPtr = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;

// A worker's own copy of a font: the font's settings over a face of its own.
struct WorkerFont {
    FtFacePtr face;
    Font font;
    bool usable = false;
};

// Opens the font's file again in the worker's library at the font's size;
// unusable when that fails or the size comes out other than the font's.
void open_worker_font(const FontSnapshot &s, FontSystem *system, WorkerFont *out)
{
    if (!s.reopenable)
        return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(system->library, s.file->data, static_cast<FT_Long>(s.file->size), s.face_index, &face) != 0)
        return;
    out->face.reset(face);
    if (font_apply_size_request(face, s.settings.size_request) != 0 || !face->size ||
        !same_metrics(face->size->metrics, s.metrics))
        return;
    out->font = s.settings;
    out->font.face = face;
    out->font.system = system;
    out->usable = true;
}

// Renders jobs [first, last) with faces of its own.
void render_with_own_faces(const std::vector<FontSnapshot> &fonts, Job *first, Job *last)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    FtLibraryPtr owner(library);
    FontSystem system {library};
    std::vector<std::unique_ptr<WorkerFont>> own(fonts.size());
    for (Job *job = first; job != last; job++) {
        std::unique_ptr<WorkerFont> &w = own[job->font];
        if (!w) {
            w = std::make_unique<WorkerFont>();
            open_worker_font(fonts[job->font], &system, w.get());
        }
        if (!w->usable)
            continue;
        job->entry =
            vfont_cache_render(&w->font, static_cast<uint32_t>(job->key >> 32), static_cast<uint32_t>(job->key));
        job->done = true;
    }
    // The faces go before the library they were opened in.
    own.clear();
}

int usable_cpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

int thread_count(size_t jobs)
{
    const size_t by_work = jobs / MIN_GLYPHS_PER_THREAD;
    return static_cast<int>(
        std::max<size_t>(1, std::min<size_t>({by_work, MAX_THREADS, static_cast<size_t>(usable_cpus())})));
}

} // namespace

void vfont_render_noted(Font *const *fonts, int count) { vfont_render_noted_on(fonts, count, 0); }

void vfont_render_noted_on(Font *const *fonts, int count, int threads)
{
    std::vector<FontSnapshot> snapshots;
    std::vector<Job> jobs;
    for (int i = 0; i < count; i++) {
        Font *font = fonts[i];
        if (!font || !font->face || !vfont_data(font))
            continue;
        bool seen = false;
        for (const FontSnapshot &s : snapshots)
            seen = seen || s.font == font;
        if (seen)
            continue;
        for (uint64_t key : vfont_cache_take_noted(font)) {
            Job job;
            job.font = snapshots.size();
            job.key = key;
            jobs.push_back(std::move(job));
        }
        snapshots.push_back(snapshot_of(font));
    }
    if (jobs.empty())
        return;

    // The calling thread renders the first share with the fonts themselves,
    // each worker a later share with faces of its own.
    if (threads < 1)
        threads = thread_count(jobs.size());
    const size_t share = (jobs.size() + static_cast<size_t>(threads) - 1) / static_cast<size_t>(threads);
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; t++) {
        Job *first = jobs.data() + std::min(jobs.size(), static_cast<size_t>(t) * share);
        Job *last = jobs.data() + std::min(jobs.size(), static_cast<size_t>(t + 1) * share);
        if (first == last)
            continue;
        workers.emplace_back(render_with_own_faces, std::cref(snapshots), first, last);
    }
    for (size_t i = 0; i < std::min(share, jobs.size()); i++) {
        Job &job = jobs[i];
        job.entry = vfont_cache_render(snapshots[job.font].font, static_cast<uint32_t>(job.key >> 32),
                                       static_cast<uint32_t>(job.key));
        job.done = true;
    }
    for (std::thread &w : workers)
        w.join();

    // What a worker could not render (a face it could not open again) the
    // font renders itself.
    for (Job &job : jobs) {
        Font *font = snapshots[job.font].font;
        if (!job.done)
            job.entry = vfont_cache_render(font, static_cast<uint32_t>(job.key >> 32), static_cast<uint32_t>(job.key));
        vfont_cache_store(font, job.key, std::move(job.entry));
    }
}
