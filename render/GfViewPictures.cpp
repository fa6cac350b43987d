// Page view: item pictures (working copies, loading, reloading), the frame-style copy, and the running
// move or resize drag applied to a photo's rectangle and crop.

#include "render/Gfviewunit.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "model/ViewServices.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PaintJobs.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace {

/// What tells one state of a file from another: a file rewritten in place changes its time of change
/// (to the nanosecond) or its size, a file replaced by another its inode.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified {};
    timespec Changed {};

    bool operator==(const FileStamp& o) const
    {
        return Device == o.Device && Inode == o.Inode && Size == o.Size
            && Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec
            && Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

bool stampOf(const QString& file, FileStamp& stamp)
{
    struct stat st { };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    stamp = { st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
    return true;
}

/// Pictures read from working copies, shared by content: the items of working copies with the same
/// bytes (one copy named by many items, or copies of one source under several names) share one decoded
/// picture (each item holds its own QImage over the same pixels; a write into one would copy them
/// first). A file's content is taken again once its stamp changes; a picture is dropped once no item
/// shares its pixels.
class ReadPictures {
public:
    /// The digest of a file's bytes as it is now (stamped `stamp`); empty when it cannot be read.
    QByteArray Content(const QString& file, const FileStamp& stamp)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_contents.find(file);
            if (it != m_contents.end() && it->second.Stamp == stamp)
                return it->second.Digest;
        }
        QFile device;
        if (!BezpiecznyPlik::Otworz(device, file, BezpiecznyPlik::LimitObrazu))
            return QByteArray();
        QCryptographicHash hash(QCryptographicHash::Md5);
        if (!hash.addData(&device))
            return QByteArray();
        const QByteArray digest = hash.result();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_contents[file] = { stamp, digest };
        return digest;
    }

    QImage Find(const QByteArray& content)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropUnshared();
        const auto it = m_pictures.find(content);
        return it == m_pictures.end() ? QImage() : it->second;
    }

    void Keep(const QByteArray& content, const QImage& picture)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropUnshared();
        m_pictures[content] = picture;
    }

    /// Forgets what was read of a file about to be written.
    void Forget(const QString& file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_contents.erase(file);
    }

private:
    void dropUnshared()
    {
        for (auto it = m_pictures.begin(); it != m_pictures.end();)
            it = it->second.isDetached() ? m_pictures.erase(it) : std::next(it);
    }

    struct FileContent {
        FileStamp Stamp;
        QByteArray Digest;
    };
    std::mutex m_mutex;
    std::unordered_map<QString, FileContent> m_contents; ///< by file
    std::unordered_map<QByteArray, QImage> m_pictures; ///< by content
};

ReadPictures& readPictures()
{
    static ReadPictures pictures;
    return pictures;
}

/// A working-picture name is used only as a bare file name inside the working folder.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':')
        && name != QLatin1String(".") && name != QLatin1String("..");
}

QString workingPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

/// Source file of a picture: the media-folder marker expanded, "\\" read as a separator.
QString sourcePath(const QString& imgFileName)
{
    QString path = RozwinSciezkeMultimediow(imgFileName);
    path.replace(u'\\', u'/');
    return path;
}

/// What tells the working copies of one source in one folder: the folder and the source file, its
/// links followed (empty for a source that is not there: nothing is made of it).
QString sourceKey(const QString& folder, const QString& source)
{
    const QString file = QFileInfo(source).canonicalFilePath();
    return file.isEmpty() ? QString() : QDir(folder).absolutePath() + QChar(0) + file;
}

bool finitePositive(double v)
{
    return v > 0 && std::isfinite(v);
}

/// The size step of a load: an item without any size takes the default photo size, an item with one side
/// takes the other from the picture's proportions (pw × ph pixels).
void applyPictureSize(GF_DaneItem& item, double pw, double ph)
{
    if (item.Width == 0 && item.Height == 0) {
        item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
        item.Height = gWachlarzDraw.DefaultPhotoHeight();
    }
    if (item.Width == 0)
        item.Width = item.Height * pw / ph;
    else if (item.Height == 0)
        item.Height = item.Width * ph / pw;
}

} // namespace

std::function<bool(const QImage&, const QString&, QString*)> GFView::WorkingCopyWriter;

GF_Obraz GFView::LoadImageFromFile(const QString& file, double& width, double& height)
{
    width = 0;
    height = 0;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    const QString key = QFileInfo(file).absoluteFilePath();
    FileStamp before;
    const bool stamped = stampOf(key, before);
    const QByteArray content = stamped ? readPictures().Content(key, before) : QByteArray();
    if (!content.isEmpty()) {
        const QImage shared = readPictures().Find(content);
        if (!shared.isNull()) {
            width = shared.width();
            height = shared.height();
            return std::make_shared<QImage>(shared);
        }
    }
    QImage picture = ReadImage(file);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    width = picture.width();
    height = picture.height();
    auto read = std::make_shared<QImage>(std::move(picture));
    // Kept for the next reader only when the file did not change while it was read.
    FileStamp after;
    if (!content.isEmpty() && stampOf(key, after) && after == before)
        readPictures().Keep(content, *read);
    return read;
}

QString GFView::NewWorkingName(const QString& imgFileName)
{
    const bool jpeg = !imgFileName.isEmpty() && IsJpegFile(sourcePath(imgFileName));
    return BezpiecznaNazwaPliku(NowyGuid()) + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

namespace {

/// A picture with transparency written as a JPEG working copy is flattened onto white.
bool flattened(const QImage& picture, const QString& working)
{
    return picture.hasAlphaChannel() && QFileInfo(working).suffix().toLower() != QLatin1String("png");
}

/// The picture a working copy written under `working` would give back.
QImage asWritten(const QImage& picture, const QString& working)
{
    if (!flattened(picture, working))
        return picture;
    QImage flat = PainterRules::NewCanvas(picture.width(), picture.height(), Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void GFView::MakePicture(PictureJob& job)
{
    job.Picture = QImage();
    if (job.Make) {
        // The source is decoded once; the picture written is the picture shown. What it is made from is
        // read before it is decoded and recorded beside the copy when the source did not change meanwhile.
        const WorkingCopySource from = ReadWorkingCopySource(job.Source);
        const QImage scaled = ScaleImage(job.Source, -1, -1, nullptr);
        readPictures().Forget(QFileInfo(job.Working).absoluteFilePath());
        if (!scaled.isNull()) {
            // Once a copy of the batch could not be written, the others are not tried: they are shown
            // from memory too.
            QString why;
            const bool tried = !(job.WriteFailed && job.WriteFailed->load());
            const bool written = tried
                && (WorkingCopyWriter ? WorkingCopyWriter(scaled, job.Working, &why)
                                      : WriteScaledImage(scaled, job.Working, nullptr, &why));
            if (tried && !written && why.isEmpty())
                why = QStringLiteral("nieznany błąd");
            if (written && SameWorkingCopySource(job.Source, from))
                RecordWorkingCopy(job.Working, from, &why);
            if (!why.isEmpty()) {
                job.WriteError = why;
                if (job.WriteFailed)
                    job.WriteFailed->store(true);
            }
            // A copy that cannot be written leaves the picture in memory: the screen shows the source
            // as it is now, as the export prints it, never a copy made of what the source was.
            if (!written) {
                job.Picture = asWritten(scaled, job.Working);
                MarkMadeFrom(job.Picture, from);
            } else if (!flattened(scaled, job.Working))
                job.Picture = scaled;
        }
    }
    // A forced load replaces the working copy only by a complete new one: when the source is gone or
    // unreadable, the copy that exists stays and is shown.
    if (job.Picture.isNull()) {
        double pw = 0, ph = 0;
        if (const GF_Obraz read = LoadImageFromFile(job.Working, pw, ph))
            job.Picture = *read;
    }
    job.Done = true;
}

void GFView::MakePictures(std::vector<PictureJob>& jobs)
{
    RunPaintJobs(int(jobs.size()), [&jobs](int i) { MakePicture(jobs[size_t(i)]); });
}

void GFView::LoadItemImage(GF_DaneItem& item, const QString& folder, bool force)
{
    LoadItemImage(item, folder, force, QDateTime());
}

void GFView::LoadItemImage(GF_DaneItem& item, const QString& folder, bool force, const QDateTime& savedAt)
{
    if (item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz)
        return;
    if (item.ImgFileName.isEmpty()) {
        item.Image.reset();
        return;
    }
    // Without a working folder a copy would land in whatever the current directory is.
    if (folder.isEmpty())
        return;
    PictureJob job;
    job.Source = sourcePath(item.ImgFileName);
    if (!isBareFileName(item.ImgFileNameMD5))
        item.ImgFileNameMD5 = NewWorkingName(item.ImgFileName);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    job.Name = item.ImgFileNameMD5;
    job.Working = workingPath(folder, job.Name);
    // A copy not made from the source as it is now is made again, so that the view shows what prints.
    const auto checked = CheckedCopies.constFind(job.Working + QChar(0) + job.Source);
    job.Make = force
        || (checked != CheckedCopies.cend() ? checked.value()
                                            : !QFileInfo(job.Working).isFile()
                    || WorkingCopyOutOfDate(job.Source, job.Working, savedAt, true));

    const QString source = PictureBatchDepth > 0 && job.Make ? sourceKey(folder, job.Source) : QString();
    if (!source.isEmpty()) {
        // One working copy for the items of one source: an item whose copy is to be made names the copy
        // the batch already makes from its source.
        if (const auto made = PendingBySource.constFind(source); made != PendingBySource.cend()) {
            const PictureJob& maker = PendingPictures[made.value()];
            item.ImgFileNameMD5 = maker.Name;
            applyPictureSize(item, maker.Size.width(), maker.Size.height());
            return;
        }
    }
    // A copy made from this item's source must not replace what other items show of another source.
    if (job.Make && namedForAnotherSource(item, job.Source)) {
        item.ImgFileNameMD5 = NewWorkingName(item.ImgFileName);
        job.Name = item.ImgFileNameMD5;
        job.Working = workingPath(folder, job.Name);
    }

    if (PictureBatchDepth > 0) {
        // The size now, from the header of the picture the working copy will hold (a third of the
        // source's sides) or already holds; the picture itself at the end of the batch.
        QSize size;
        if (job.Make) {
            size = ImageHeaderSize(job.Source);
            if (size.isValid())
                size = WorkingCopySize(size);
        }
        if (!size.isValid())
            size = ImageHeaderSize(job.Working);
        if (size.isValid()) {
            applyPictureSize(item, size.width(), size.height());
            job.Size = size;
            const auto same = PendingByWorking.constFind(job.Working);
            if (same == PendingByWorking.cend()) {
                PendingByWorking.insert(job.Working, PendingPictures.size());
                if (!source.isEmpty())
                    PendingBySource.insert(source, PendingPictures.size());
                PendingPictures.push_back(std::move(job));
            } else {
                PictureJob& pending = PendingPictures[same.value()];
                if (job.Make && !pending.Make) {
                    pending.Make = true;
                    pending.Size = size;
                    if (!source.isEmpty())
                        PendingBySource.insert(source, same.value());
                }
            }
            return;
        }
        // A picture whose header does not tell its size is read at once.
    }

    MakePicture(job);
    if (!job.WriteError.isEmpty())
        WorkingCopyProblem = WorkingFolderNotWritable(folder, job.WriteError);
    if (job.Picture.isNull()) {
        item.Image.reset();
        return;
    }
    item.Image = std::make_shared<QImage>(std::move(job.Picture));
    applyPictureSize(item, item.Image->width(), item.Image->height());
    // A crop stored for a picture of another size (a replaced photo, a project from elsewhere) frames
    // the same part of this one.
    KadrDoObrazu(item);
}

bool GFView::namedForAnotherSource(const GF_DaneItem& item, const QString& source)
{
    for (const GF_DaneItem& other : CurrentProject().Dane.Elementy)
        if (&other != &item && (other.TypeItem == GF_TypOsoba || other.TypeItem == GF_TypObraz)
            && other.ImgFileNameMD5 == item.ImgFileNameMD5 && !other.ImgFileName.isEmpty()
            && sourcePath(other.ImgFileName) != source)
            return true;
    return false;
}

void GFView::BeginPictureBatch()
{
    ++PictureBatchDepth;
}

void GFView::EndPictureBatch(const PictureJobRunner& run)
{
    if (PictureBatchDepth <= 0 || --PictureBatchDepth > 0)
        return;
    std::vector<PictureJob> jobs = std::move(PendingPictures);
    PendingPictures.clear();
    PendingByWorking.clear();
    PendingBySource.clear();
    if (jobs.empty())
        return;
    std::atomic<bool> writeFailed { false };
    for (PictureJob& job : jobs)
        job.WriteFailed = &writeFailed;
    if (run)
        run(jobs);
    else
        MakePictures(jobs);
    // Only finished pictures go to the items; one shared picture for the items of one working copy.
    std::unordered_map<QString, GF_Obraz> finished;
    for (PictureJob& job : jobs) {
        job.WriteFailed = nullptr;
        if (!job.WriteError.isEmpty() && WorkingCopyProblem.isEmpty())
            WorkingCopyProblem = WorkingFolderNotWritable(QFileInfo(job.Working).path(), job.WriteError);
        if (job.Done)
            finished[job.Name]
                = job.Picture.isNull() ? GF_Obraz() : std::make_shared<QImage>(std::move(job.Picture));
    }
    for (GF_DaneItem& item : CurrentProject().Dane.Elementy) {
        if (item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz)
            continue;
        const auto it = finished.find(item.ImgFileNameMD5);
        if (it != finished.end()) {
            item.Image = it->second;
            KadrDoObrazu(item);
        }
    }
}

void GFView::checkWorkingCopies(const QString& folder, const QDateTime& savedAt)
{
    // Each working copy once, on the paint threads: a copy whose photo changed in its metadata only has
    // the photo's bytes read to tell, which the copies of many photos then do side by side.
    CheckedCopies.clear();
    std::vector<std::pair<QString, QString>> copies; // source, working copy
    QSet<QString> seen;
    for (const GF_DaneItem& item : CurrentProject().Dane.Elementy) {
        if ((item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz) || item.ImgFileName.isEmpty()
            || folder.isEmpty() || !isBareFileName(item.ImgFileNameMD5))
            continue;
        const QString source = sourcePath(item.ImgFileName);
        const QString working = workingPath(folder, item.ImgFileNameMD5);
        const QString key = working + QChar(0) + source;
        if (!seen.contains(key)) {
            seen.insert(key);
            copies.emplace_back(source, working);
        }
    }
    std::vector<char> make(copies.size(), 0);
    RunPaintJobs(int(copies.size()), [&copies, &make, &savedAt](int i) {
        const auto& [source, working] = copies[size_t(i)];
        make[size_t(i)]
            = !QFileInfo(working).isFile() || WorkingCopyOutOfDate(source, working, savedAt, true);
    });
    for (size_t i = 0; i < copies.size(); ++i)
        CheckedCopies.insert(copies[i].second + QChar(0) + copies[i].first, make[i] != 0);
}

bool GFView::ReloadItemImages(const QString& folder)
{
    GF_WachlarzProjekt& project = CurrentProject();
    const QFileInfo projectFile(project.NazwaPliku);
    const bool haveProjectTime = !project.NazwaPliku.isEmpty() && projectFile.isFile();
    // A working copy without a record of its source written after the project was saved is made again
    // (it may have been made for changes that were not saved); a recorded one is judged by its record.
    // Taken in UTC here: the copies are judged on the paint threads, where a time in local time would
    // have the C library's time zone read again for every comparison, which is not safe off this thread.
    const QDateTime savedAt = haveProjectTime ? projectFile.lastModified().toUTC() : QDateTime();
    WorkingCopyProblem.clear();
    checkWorkingCopies(folder, savedAt);
    BeginPictureBatch();
    const size_t count = project.Dane.Elementy.size();
    for (size_t i = 0; i < count; ++i) {
        GF_DaneItem& item = project.Dane.Elementy[i];
        if (Progress && i % 32 == 0 && !Progress(double(i) / double(count))) {
            CheckedCopies.clear();
            EndPictureBatch([](std::vector<PictureJob>&) {});
            return false;
        }
        if (item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz)
            continue;
        LoadItemImage(item, folder, false, savedAt);
    }
    CheckedCopies.clear();
    EndPictureBatch();
    return true;
}

bool GFView::ReloadSelectedItemImage()
{
    GF_DaneItem* item = CurrentProject().Dane.PierwszyZaznaczony();
    if (!item || (item->TypeItem != GF_TypOsoba && item->TypeItem != GF_TypObraz))
        return false;
    // The working copy does not depend on the item's size: a resize only needs the picture in memory.
    if (!item->Image)
        LoadItemImage(*item, gWachlarzDraw.MediaFolder, false);
    return true;
}

bool GFView::IsImageItemSelected()
{
    const GF_DaneItem* item = CurrentProject().Dane.PierwszyZaznaczony();
    return item && (item->TypeItem == GF_TypOsoba || item->TypeItem == GF_TypObraz);
}

void GFView::CopyFrameStyle(const GF_DaneItem& item, int scope)
{
    if (scope != 1 && scope != 2)
        return;
    GF_Dane& list = CurrentProject().Dane;
    const int group = list.NowaGrupaCofania();
    const GF_ParametryGraficzneGrupy style = item.Style;
    for (GF_DaneItem& p : list.Elementy) {
        if (p.TypeItem != GF_TypOsoba)
            continue;
        if (scope == 1 && p.PersonGroup != item.PersonGroup)
            continue;
        if (&p == &item || (item.ItemID != -1 && p.ItemID == item.ItemID))
            continue;
        ZapamietajCofniecie(list, group, GF_CofnijStyl, p);
        p.Style = style;
    }
}

void GFView::AdjustPhotoCrop(GF_DaneItem& item, double& sx, double& sy, double& sw, double& sh)
{
    if (!item.Selected || (DragMode != GFDragMove && DragMode != GFDragResize))
        return;
    const double Z = Zoom;
    const double dx = DragDeltaX, dy = DragDeltaY;
    GF_KadrZdjecia& c = item.Crop;
    const GF_KadrZdjecia& start = item.CropStart;
    const double S = c.PI_Scale;
    // Without a picture, or before its crop is fitted, the rectangle follows the drag on its own and
    // the crop is left alone (no division by a zero scale).
    const bool withCrop = c.PI_ImgW != -1 && finitePositive(S) && finitePositive(c.PI_ScaleInner);

    if (DragMode == GFDragMove) {
        if (withCrop && TrybKadrowania(item) && CurrentProject().Dane.LiczbaZaznaczonych() == 1) {
            c.PI_X1 = S * dx + start.PI_X1;
            c.PI_Y1 = S * dy + start.PI_Y1;
            c.PI_X2 = S * dx + start.PI_X2;
            c.PI_Y2 = S * dy + start.PI_Y2;
            OgraniczKadr(item);
        } else {
            sx += Z * dx;
            sy += Z * dy;
        }
        return;
    }

    const int g = item.GripCode;
    const bool right = g == 2 || g == 6 || g == 8;
    const bool bottom = g == 4 || g == 7 || g == 8;
    const bool top = g == 3 || g == 5 || g == 6;
    const bool left = g == 1 || g == 5 || g == 7;

    if (!withCrop) {
        const double minPx = OrigToDraw(25);
        if (right)
            sw = std::max(minPx, sw + Z * dx);
        if (bottom)
            sh = std::max(minPx, sh + Z * dy);
        if (top) {
            const double d = std::min(Z * dy, sh - minPx);
            sy += d;
            sh -= d;
        }
        if (left) {
            const double d = std::min(Z * dx, sw - minPx);
            sx += d;
            sw -= d;
        }
        return;
    }

    // The least extent of a crop: 25 page units at the zoom, and never less than a pixel of the picture,
    // so that a crop the drag leaves always frames some of it.
    const double m = std::max(S * OrigToDraw(25), c.PI_ScaleInner);
    // The far edge (right or bottom) of one axis: the crop's far side follows the drag, held inside the
    // picture and at least m past the near side (as far as the picture reaches); size is the box's length
    // on that axis.
    const auto dalszaKrawedz = [&](double d, double startFar, double nearSide, double imgSize, double& far,
                                   double& size) {
        const double w = S * d + startFar;
        const double B = imgSize * c.PI_ScaleInner;
        far = w;
        if (w >= B) {
            size += Z * (B - startFar) / S;
            far = B;
        } else if (w - m < nearSide) {
            far = std::min(nearSide + m, B);
            size = Z * (far - nearSide) / S;
        } else {
            size += Z * d;
        }
    };
    if (right)
        dalszaKrawedz(dx, start.PI_X2, c.PI_X1, c.PI_ImgW, c.PI_X2, sw);
    if (bottom)
        dalszaKrawedz(dy, start.PI_Y2, c.PI_Y1, c.PI_ImgH, c.PI_Y2, sh);
    if (top) {
        const double w = S * dy + start.PI_Y1;
        c.PI_Y1 = w;
        if (w <= 0) {
            c.PI_Y1 = 0;
            sh += Z * start.PI_Y1 / S;
            sy -= Z * start.PI_Y1 / S;
        } else if (w + m >= c.PI_Y2) {
            c.PI_Y1 = std::max(c.PI_Y2 - m, 0.0);
            sh = Z * (c.PI_Y2 - c.PI_Y1) / S;
            sy += Z * (c.PI_Y1 - start.PI_Y1) / S;
        } else {
            sy += Z * dy;
            sh -= Z * dy;
        }
    }
    if (left) {
        const double w = S * dx + start.PI_X1;
        c.PI_X1 = w;
        if (w < 0) {
            c.PI_X1 = 0;
            sw += Z * start.PI_X1 / S;
            sx -= Z * start.PI_X1 / S;
        } else if (w + m >= c.PI_X2) {
            c.PI_X1 = std::max(c.PI_X2 - m, 0.0);
            sw = Z * (c.PI_X2 - c.PI_X1) / S;
            sx += Z * (c.PI_X1 - start.PI_X1) / S;
        } else {
            sx += Z * dx;
            sw -= Z * dx;
        }
    }
}

void GFView::InstallServices(ViewServices& services)
{
    services.LoadItemImage
        = [this](GF_DaneItem& item, bool force) { LoadItemImage(item, gWachlarzDraw.MediaFolder, force); };
    services.OrigToDraw = [this](double length) { return OrigToDraw(length); };
    services.DrawToOrig = [this](double length) { return DrawToOrig(length); };
    services.AdjustPhotoCrop = [this](GF_DaneItem& item, double& x, double& y, double& w, double& h) {
        AdjustPhotoCrop(item, x, y, w, h);
    };
}
