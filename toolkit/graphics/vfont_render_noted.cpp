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
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

#include "toolkit/graphics/font_file.h"
#include "toolkit/graphics/font_handles.h"
#include "toolkit/graphics/vfont.h"
#include "toolkit/graphics/vfont_cache.h"

#include FT_SIZES_H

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

// A worker's FreeType library with the faces it opened and their sizes, kept
// for later drawings: opening a large CJK face again (its character map and
// charstring index) costs as much as rendering dozens of its glyphs.
struct WorkerFace {
    std::shared_ptr<FontFile> file;
    FT_Long index = 0;
    FtFacePtr face;
    std::vector<std::pair<FontSizeRequest, FT_Size>> sizes; // owned by the face
};

struct WorkerContext {
    FT_Library library = nullptr;
    std::vector<WorkerFace> faces;
    WorkerContext() = default;
    WorkerContext(const WorkerContext &) = delete;
    WorkerContext &operator=(const WorkerContext &) = delete;
    ~WorkerContext()
    {
        faces.clear(); // the faces go before the library they were opened in
        if (library)
            FT_Done_FreeType(library);
    }
};

// Bounds of what a kept context holds between drawings.
constexpr size_t MAX_KEPT_FACES = 4;
constexpr size_t MAX_KEPT_SIZES = 8;

std::mutex pool_lock;
std::vector<std::unique_ptr<WorkerContext>> pool;

bool same_request(const FontSizeRequest &a, const FontSizeRequest &b)
{
    return a.pixels == b.pixels && a.set == b.set && a.points == b.points && a.resolution == b.resolution;
}

// Contexts for `count` workers, kept ones first; faces of files no font
// holds any more (only the context does) are closed.
std::vector<std::unique_ptr<WorkerContext>> take_contexts(size_t count)
{
    std::vector<std::unique_ptr<WorkerContext>> taken;
    {
        std::lock_guard<std::mutex> hold(pool_lock);
        while (!pool.empty() && taken.size() < count) {
            taken.push_back(std::move(pool.back()));
            pool.pop_back();
        }
    }
    // Between drawings, so that no worker font refers to what goes.
    for (auto &c : taken) {
        std::erase_if(c->faces, [](const WorkerFace &f) { return f.file.use_count() == 1; });
        if (c->faces.size() > MAX_KEPT_FACES)
            c->faces.erase(c->faces.begin(), c->faces.end() - MAX_KEPT_FACES);
        for (WorkerFace &f : c->faces) {
            if (f.sizes.size() <= MAX_KEPT_SIZES)
                continue;
            for (const auto &kept : f.sizes)
                FT_Done_Size(kept.second);
            f.sizes.clear();
        }
    }
    while (taken.size() < count) {
        auto c = std::make_unique<WorkerContext>();
        if (FT_Init_FreeType(&c->library) != 0)
            c->library = nullptr;
        taken.push_back(std::move(c));
    }
    return taken;
}

void keep_contexts(std::vector<std::unique_ptr<WorkerContext>> &contexts)
{
    std::lock_guard<std::mutex> hold(pool_lock);
    for (auto &c : contexts)
        if (c->library && pool.size() + 1 < static_cast<size_t>(MAX_THREADS))
            pool.push_back(std::move(c));
    contexts.clear();
}

// The context's face of the font's file, opened on first use.
FT_Face worker_face(WorkerContext &c, const FontSnapshot &s)
{
    for (WorkerFace &f : c.faces)
        if (f.file == s.file && f.index == s.face_index)
            return f.face.get();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(c.library, s.file->data, static_cast<FT_Long>(s.file->size), s.face_index, &face) != 0)
        return nullptr;
    WorkerFace f;
    f.file = s.file;
    f.index = s.face_index;
    f.face.reset(face);
    c.faces.push_back(std::move(f));
    return face;
}

// A worker's copy of a font: the font's settings over the context's face of
// its file, at a size of that face set as the font's own face was.
struct WorkerFont {
    Font font;
    FT_Size size = nullptr;
    bool usable = false;
};

void open_worker_font(WorkerContext &c, FontSystem *system, const FontSnapshot &s, WorkerFont *out)
{
    if (!s.reopenable || !c.library)
        return;
    FT_Face face = worker_face(c, s);
    if (!face)
        return;
    WorkerFace &owner =
        *std::find_if(c.faces.begin(), c.faces.end(), [face](const WorkerFace &f) { return f.face.get() == face; });
    FT_Size size = nullptr;
    for (const auto &[request, kept] : owner.sizes)
        if (same_request(request, s.settings.size_request))
            size = kept;
    if (!size) {
        if (FT_New_Size(face, &size) != 0)
            return;
        if (FT_Activate_Size(size) != 0 || font_apply_size_request(face, s.settings.size_request) != 0) {
            FT_Done_Size(size);
            return;
        }
        owner.sizes.emplace_back(s.settings.size_request, size);
    }
    if (FT_Activate_Size(size) != 0 || !same_metrics(size->metrics, s.metrics))
        return;
    out->font = s.settings;
    out->font.face = face;
    out->font.system = system;
    out->size = size;
    out->usable = true;
}

// Renders jobs [first, last) with the context's faces.
void render_with_own_faces(WorkerContext *context, const std::vector<FontSnapshot> &fonts, Job *first, Job *last)
{
    FontSystem system {context->library};
    std::vector<std::unique_ptr<WorkerFont>> own(fonts.size());
    size_t active = fonts.size();
    for (Job *job = first; job != last; job++) {
        std::unique_ptr<WorkerFont> &w = own[job->font];
        if (!w) {
            w = std::make_unique<WorkerFont>();
            open_worker_font(*context, &system, fonts[job->font], w.get());
            active = job->font;
        }
        if (!w->usable)
            continue;
        // Fonts of one face share it, each at a size of its own.
        if (active != job->font && FT_Activate_Size(w->size) != 0)
            continue;
        active = job->font;
        job->entry =
            vfont_cache_render(&w->font, static_cast<uint32_t>(job->key >> 32), static_cast<uint32_t>(job->key));
        job->done = true;
    }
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

bool vfont_renders_in_parallel() { return usable_cpus() > 1; }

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
    std::vector<std::unique_ptr<WorkerContext>> contexts = take_contexts(static_cast<size_t>(threads - 1));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; t++) {
        Job *first = jobs.data() + std::min(jobs.size(), static_cast<size_t>(t) * share);
        Job *last = jobs.data() + std::min(jobs.size(), static_cast<size_t>(t + 1) * share);
        if (first == last)
            continue;
        // A thread that cannot be made leaves its share to the fallback below.
        try {
            workers.emplace_back(render_with_own_faces, contexts[static_cast<size_t>(t - 1)].get(),
                                 std::cref(snapshots), first, last);
        } catch (const std::system_error &) {
            break;
        }
    }
    for (size_t i = 0; i < std::min(share, jobs.size()); i++) {
        Job &job = jobs[i];
        job.entry = vfont_cache_render(snapshots[job.font].font, static_cast<uint32_t>(job.key >> 32),
                                       static_cast<uint32_t>(job.key));
        job.done = true;
    }
    for (std::thread &w : workers)
        w.join();
    keep_contexts(contexts);

    // What a worker could not render (a face it could not open again) the
    // font renders itself.
    for (Job &job : jobs) {
        Font *font = snapshots[job.font].font;
        if (!job.done)
            job.entry = vfont_cache_render(font, static_cast<uint32_t>(job.key >> 32), static_cast<uint32_t>(job.key));
        vfont_cache_store(font, job.key, std::move(job.entry));
    }
}
